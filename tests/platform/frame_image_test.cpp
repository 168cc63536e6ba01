/*
 * Checks platform::SaveRgbaAsPng in both encodings against platform::DecodeImageFile, using a
 * small few-colour picture and larger noise frames built by the helpers below. The written bytes
 * are inspected directly for the PNG colour type, the comment's tEXt chunk and the number of IDAT
 * chunks, then decoded and compared pixel by pixel. Further tests require that a symbolic link at
 * the target is replaced rather than written through. They also require that every failed save
 * logs an error, leaves any earlier file or folder in place and leaves no other file behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame_image.h"
#include "platform/image_decoder.h"
#include "support/file_size_limit.h"
#include "support/log_capture.h"
#include "support/read_only_folder.h"
#include "support/temp_folder.h"

using platform::CDecodedImage;
using platform::CFrameImage;
using platform::CRgba;
using platform::EPngEncoding;
using testsupport::CTempFolder;

namespace {

// A few colours over an opaque picture, with one half-transparent pixel: the fast encoding
// may not drop alpha, and the smallest one would store this as a palette.
CFrameImage Picture()
{
    CFrameImage picture( 40, 30 );
    for( int y = 0; y < 30; ++y )
        for( int x = 0; x < 40; ++x )
            picture.SetPixel( x, y, x < 20 ? CRgba{ 20, 90, 200, 255 } : CRgba{ 250, 240, 10, 255 } );
    // The only pixel that is not opaque; with it, an encoding that dropped alpha would fail the
    // round trip.
    picture.SetPixel( 3, 4, CRgba{ 200, 100, 50, 128 } );
    return picture;
}

// 480 x 320 pixels of noise from seed, every byte of it (alpha too).
CFrameImage Noise( uint32_t seed )
{
    // 480 x 320 x 4 gives 614400 bytes, each set from the next step of the generator.
    CFrameImage picture( 480, 320 );
    for( uint8_t& byte : picture.GetBytes() )
    {
        seed = seed * 1103515245u + 12345u;
        // Keeps bits 16 to 23 of the new seed: the cast drops everything above them.
        byte = static_cast<uint8_t>( seed >> 16 );
    }
    return picture;
}

// The PNG colour type of a file (its header's byte 25): 3 palette, 6 RGBA.
int ColourType( const std::string& bytes )
{
    // Eight signature bytes come first, then the IHDR chunk's length (8 to 11), type (12 to 15),
    // width (16 to 19), height (20 to 23) and bit depth (24), which puts the colour type at 25; -1
    // marks a file too short to have one.
    return bytes.size() > 25 ? static_cast<unsigned char>( bytes[ 25 ] ) : -1;
}

TEST( FrameImage, EitherEncodingGivesBackEveryPixelAndTheComment )
{
    const struct
    {
        EPngEncoding encoding;
        int colourType;
        const char* why;
    } cases[] = {
        { EPngEncoding::smallest, 3, "few colours: the encoder picks a palette" },
        { EPngEncoding::fastest, 6, "RGBA as given, without looking for a smaller colour type" },
    };
    const CFrameImage picture = Picture();
    for( const auto& c : cases )
    {
        CTempFolder folder;
        const std::string path = ( folder.Path() / "p.png" ).string();
        ASSERT_TRUE( platform::SaveRgbaAsPng( path, picture.GetWidth(), picture.GetHeight(), picture.GetBytes().data(),
                                              picture.GetBytes().size(), "pass 17", c.encoding ) )
            << c.why;
        const std::string bytes = testsupport::ReadText( path );
        EXPECT_EQ( ColourType( bytes ), c.colourType ) << c.why;
        // The explicit length 19 (11 for tEXtComment, 1 for the NUL between keyword and text, 7
        // for pass 17) keeps the NUL, where a plain literal would end the string.
        EXPECT_NE( bytes.find( std::string( "tEXtComment\0pass 17", 19 ) ), std::string::npos ) << c.why;

        CDecodedImage image;
        ASSERT_TRUE( platform::DecodeImageFile( path, image ) ) << c.why;
        ASSERT_EQ( image.widthPx, 40 );
        ASSERT_EQ( image.heightPx, 30 );
        int wrong = 0;
        for( int y = 0; y < 30; ++y )
            for( int x = 0; x < 40; ++x )
            {
                const CRgba want = picture.GetPixel( x, y );
                // Rows are 40 pixels of 4 bytes each, so pixel (3, 4) starts at (4 * 40 + 3) * 4 =
                // 652.
                const uint8_t* got = &image.pixels[ ( static_cast<size_t>( y ) * 40 + x ) * 4 ];
                // The decoder premultiplies: only the half-transparent pixel changes.
                const int a = want.a;
                // For the pixel with alpha 128, integer division turns 200, 100, 50 into 100, 50,
                // 25; with alpha 255 each channel stays as it was.
                wrong += got[ 0 ] != want.r * a / 255 || got[ 1 ] != want.g * a / 255 || got[ 2 ] != want.b * a / 255 ||
                                 got[ 3 ] != want.a
                             ? 1
                             : 0;
            }
        EXPECT_EQ( wrong, 0 ) << c.why;
    }
}

TEST( FrameImage, AFastFrameOfNoiseSpreadOverManyChunksComesBackExactly )
{
    // Noise hardly compresses: the stream is written out in many IDAT chunks.
    CFrameImage picture = Noise( 12345 );
    // Every fourth byte from 3 is alpha; making all of them 255 keeps premultiplication from
    // changing any byte, so the decoded pixels can equal the source exactly.
    for( size_t alpha = 3; alpha < picture.GetBytes().size(); alpha += 4 )
        picture.GetBytes()[ alpha ] = 255;
    CTempFolder folder;
    const std::string path = ( folder.Path() / "noise.png" ).string();
    ASSERT_TRUE( platform::SaveRgbaAsPng( path, 480, 320, picture.GetBytes().data(), picture.GetBytes().size(), "",
                                          EPngEncoding::fastest ) );
    const std::string bytes = testsupport::ReadText( path );
    size_t chunks = 0;
    // Each search starts past the last match, so every occurrence of IDAT in the file is counted
    // once.
    for( size_t at = bytes.find( "IDAT" ); at != std::string::npos; at = bytes.find( "IDAT", at + 4 ) )
        ++chunks;
    EXPECT_GT( chunks, 2u );
    EXPECT_EQ( bytes.find( "tEXt" ), std::string::npos ) << "no comment, no text chunk";
    CDecodedImage image;
    ASSERT_TRUE( platform::DecodeImageFile( path, image ) );
    EXPECT_TRUE( image.pixels == picture.GetBytes() );
}

TEST( FrameImage, EitherEncodingReplacesALinkInsteadOfWritingThroughIt )
{
    CTempFolder folder;
    const std::filesystem::path victim = folder.Write( "elsewhere/victim.txt", "victim" );
    const CFrameImage picture = Picture();
    for( EPngEncoding encoding : { EPngEncoding::smallest, EPngEncoding::fastest } )
    {
        const std::filesystem::path link = folder.Path() / "saved.png";
        // Removes the previous encoding's saved file, as create_symlink fails when the name is
        // taken.
        std::filesystem::remove( link );
        std::filesystem::create_symlink( victim, link );
        ASSERT_TRUE( platform::SaveRgbaAsPng( link.string(), picture.GetWidth(), picture.GetHeight(),
                                              picture.GetBytes().data(), picture.GetBytes().size(), "", encoding ) );
        EXPECT_FALSE( std::filesystem::is_symlink( link ) );
        // The victim keeps its text, so the save went to a new file at the link's name, not
        // through the link.
        EXPECT_EQ( testsupport::ReadText( victim ), "victim" );
        CDecodedImage image;
        EXPECT_TRUE( platform::DecodeImageFile( link.string(), image ) );
    }
}

TEST( FrameImage, TheFastEncodingFailsLoudlyForAnUnwritablePath )
{
    CTempFolder folder;
    testsupport::CLogCapture log;
    const CFrameImage picture = Picture();
    EXPECT_FALSE( platform::SaveRgbaAsPng( ( folder.Path() / "no/such/folder.png" ).string(), picture.GetWidth(),
                                           picture.GetHeight(), picture.GetBytes().data(), picture.GetBytes().size(),
                                           "", EPngEncoding::fastest ) );
    EXPECT_TRUE( log.Contains( "[ERROR] Cannot write the PNG file" ) );
}

TEST( FrameImage, AFailedWriteLeavesTheOldFileAndNoPartOfTheNewOne )
{
    // Noise: its file is far larger than the full disk's room, and is written in many pieces.
    const CFrameImage picture = Noise( 777 );
    enum class EFault { fullDisk, readOnlyFolder, folderInPlace };
    const struct
    {
        EFault fault;
        const char* why;
    } cases[] = {
        { EFault::fullDisk, "the disk fills up part way through the picture" },
        { EFault::readOnlyFolder, "the folder takes no new file" },
        { EFault::folderInPlace, "a folder has the picture's name" },
    };
    for( const auto& c : cases )
        for( EPngEncoding encoding : { EPngEncoding::smallest, EPngEncoding::fastest } )
        {
            CTempFolder folder;
            const std::filesystem::path path = folder.Path() / "frame_0001.png";
            // folderInPlace puts a directory at the picture's name; the other faults start from an
            // earlier file holding known text.
            if( c.fault == EFault::folderInPlace )
                std::filesystem::create_directory( path );
            else
                folder.Write( "frame_0001.png", "the earlier picture" );
            testsupport::CLogCapture log;
            bool saved = true;
            {
                // Both restrictions live only in this block, so they end before the checks below
                // read and list the folder.
                std::unique_ptr<testsupport::CFileSizeLimit> fullDisk;
                std::unique_ptr<testsupport::CReadOnlyFolder> readOnly;
                if( c.fault == EFault::fullDisk )
                    fullDisk = std::make_unique<testsupport::CFileSizeLimit>( 16 * 1024 );
                if( c.fault == EFault::readOnlyFolder )
                    readOnly = std::make_unique<testsupport::CReadOnlyFolder>( folder.Path() );
                saved = platform::SaveRgbaAsPng( path.string(), 480, 320, picture.GetBytes().data(),
                                                 picture.GetBytes().size(), "pass 3", encoding );
            }
            const bool fast = encoding == EPngEncoding::fastest;
            const std::string what = std::string( c.why ) + ( fast ? ", fast" : ", small" );
            EXPECT_FALSE( saved ) << what;
            EXPECT_TRUE( log.Contains( "[ERROR] Cannot write the PNG file \"" + path.string() + "\": " ) ) << what;
            if( c.fault == EFault::folderInPlace )
                EXPECT_TRUE( std::filesystem::is_directory( path ) ) << what;
            else
                EXPECT_EQ( testsupport::ReadText( path ), "the earlier picture" ) << what;
            // Counts every entry other than the picture's own name, so any leftover temporary file
            // shows up.
            long entries = 0;
            for( const auto& entry : std::filesystem::directory_iterator( folder.Path() ) )
                entries += entry.path() != path ? 1 : 0;
            EXPECT_EQ( entries, 0 ) << what << ": no temporary file is left";
        }
}

} // namespace

#include "ceng/gfx/brush/cbrush.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <set>

#include "ceng/gfx/alphasurface.h"
#include "ceng/gfx/brush/brushstepping.h"
#include "ceng/gfx/brush/cbrushimage.h"
#include "ceng/gfx/brush/colormixers.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/files/containedfile.h"
#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/logger/logsubject.h"
#include "ceng/utils/math/vector2_serialize.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/rect/rect.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "ceng/utils/xml/xmlmissingfilescope.h"
#include "ceng/utils/xml/xmlnode.h"
#include "mq/mq_paths.h"
#include "platform/file_version.h"

namespace ceng {

namespace {

const char* const type_names[] = { "brush_quillo", "brush_normal_alpha", "brush_eraser" };

// Brush images by mask file: made on first use of a name, shared by every brush, alive
// until the program ends or they are forgotten. An eleventh distinct file gets the image of
// slot 0. A file too large for a brush is refused once, with one warning, until then.
class CBrushCacher
{
public:
    static const int slot_count = 10;

    // True when the file was refused for its size.
    static bool IsRefused( const std::string& file ) { return refused.count( file ) != 0; }

    // The image already made for the file name exactly as given; null when none was.
    static CBrushImage* Find( const std::string& file )
    {
        for( int i = 0; i < slot_count; ++i )
            if( brushes[ i ] != nullptr && filenames[ i ] == file )
                return brushes[ i ];
        return nullptr;
    }

    // The image of the file, or null when its mask cannot be loaded (not cached, so a later
    // brush tries again) or is too large. The size is read from the file's header first, so a
    // large picture is not decoded; the decoded mask is checked too, for a factory that
    // cannot tell (its double-resolution variant may be twice as large).
    static CBrushImage* Get( const std::string& file )
    {
        if( CBrushImage* made = Find( file ) )
            return made;
        for( int i = 0; i < slot_count; ++i )
        {
            if( brushes[ i ] != nullptr )
                continue;
            int w = 0;
            int h = 0;
            if( IsRefused( file ) || ( Gfx::ReadImageSize( file, w, h ) && RefusedForSize( file, w, h, 1.0f ) ) )
                return nullptr;
            CAlphaSurface* mask = LoadAlphaSurfaceFromFile( file );
            if( mask == nullptr )
                return nullptr;
            if( RefusedForSize( file, mask->myWidth, mask->myHeight, mask->myScale ) )
            {
                delete mask;
                return nullptr;
            }
            brushes[ i ] = new CBrushImage;
            brushes[ i ]->SetPixelData( mask );
            filenames[ i ] = file;
            return brushes[ i ];
        }
        return brushes[ 0 ];
    }

    static void Clear()
    {
        for( int i = 0; i < slot_count; ++i )
        {
            delete brushes[ i ];
            brushes[ i ] = nullptr;
            filenames[ i ].clear();
        }
        refused.clear();
    }

private:
    // Refuses, with its warning, a picture of w x h pixels wider or higher than a brush image
    // may be at the scale it is drawn at (2 for a double-resolution variant).
    static bool RefusedForSize( const std::string& file, int w, int h, float scale )
    {
        const float side = max_brush_image_side * scale;
        if( w <= side && h <= side )
            return false;
        CLog::GetSingletonPtr()->Write( "%s Brush image %s is %d x %d pixels, more than %d a side; the brush "
                                        "goes without it.\n",
                                        warning_prefix, QuotedFileName( file ).c_str(), w, h, max_brush_image_side );
        refused.insert( file );
        return true;
    }

    static std::string filenames[ slot_count ];
    static CBrushImage* brushes[ slot_count ];
    static std::set<std::string> refused;
};

std::string CBrushCacher::filenames[ CBrushCacher::slot_count ];
CBrushImage* CBrushCacher::brushes[ CBrushCacher::slot_count ] = {};
std::set<std::string> CBrushCacher::refused;

} // namespace

// Writes one "BrushImage" element: the file its source mask came from.
class CBrushSerializingHelper
{
public:
    explicit CBrushSerializingHelper( CBrushImage* image ) : myImage( image ) {}

    void Serialize( CXmlFileSys* fs )
    {
        if( myImage != nullptr && myImage->HasPixelData() )
            fs->GetCurrentNode()->AddAttribute( "image_file", CAnyContainer( myImage->GetFilename() ) );
    }

private:
    CBrushImage* myImage;
};

void CBrush::Serialize( CXmlFileSys* fs )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    CXmlNode* node = fs->GetCurrentNode();
    if( fs->IsWriting() )
    {
        node->AddAttribute( "type", CAnyContainer( asString( myType ) ) );
        for( CBrushImage* image : myImages )
        {
            CBrushSerializingHelper helper( image );
            node->AddChild( XmlConvertFrom( helper, "BrushImage" ) );
        }
        SerializeSettings( fs );
        return;
    }

    if( node->HasAttribute( "type" ) )
        myType = fromString( XML_CAnyContainerCast<std::string>( node->GetAttributeValue( "type" ), "" ) );

    myImages.clear();
    int largestWidth = 0;
    int largestHeight = 0;
    for( int i = 0; i < node->GetChildCount(); ++i )
    {
        CXmlNode* child = node->GetChild( i );
        if( child->GetName() != "BrushImage" )
            continue;
        std::string file;
        if( child->HasAttribute( "image_file" ) )
            file = XML_CAnyContainerCast<std::string>( child->GetAttributeValue( "image_file" ), "" );
        // A bundle name is its own contained name, and the bundle does not change: a mask
        // made for it once is used without checking the name again (every drawing of a level
        // reads its brush).
        CBrushImage* image = file.empty() || file[ 0 ] == '/' ? nullptr : CBrushCacher::Find( file );
        if( image == nullptr )
        {
            const std::string name = ContainedFileName( "Brush", file );
            if( name.empty() && !file.empty() )
                continue;
            image = CBrushCacher::Get( name );
            // A picture refused for its size was named in its own warning, once.
            if( image == nullptr && CBrushCacher::IsRefused( name ) )
                continue;
        }
        if( image == nullptr )
        {
            CLog::GetSingletonPtr()->Write( "%s Brush image %s cannot be loaded; the brush goes without it.\n",
                                            warning_prefix, QuotedFileName( file ).c_str() );
            continue;
        }
        // A load budget is charged the mask (and its turned copy) of each picture once, shared
        // or not; a mask it refuses is left out like one that cannot be loaded.
        const size_t maskBytes = static_cast<size_t>( image->GetWidth() ) * image->GetHeight() * sizeof( unsigned int ) * 2;
        if( !LoadBudgetAllows( image->GetFilename(), maskBytes ) )
            continue;
        myImages.push_back( image );
        largestWidth = std::max( largestWidth, image->GetWidth() );
        largestHeight = std::max( largestHeight, image->GetHeight() );
    }
    const float size = std::sqrt( static_cast<float>( largestWidth * largestWidth + largestHeight * largestHeight ) );
    myCurrentImage = myImages.empty() ? nullptr : myImages.front();
    // Shared images: the last brush read decides the mixer of every brush using them.
    for( CBrushImage* image : myImages )
        image->SetMixer( GetColorMixer( myType ) );

    SerializeSettings( fs );
    CheckSettings();
    myMaxSizeX = size + myScatterX;
    myMaxSizeY = size + myScatterY;
}

void CBrush::SerializeSettings( CXmlFileSys* fs )
{
    math::CVector2<float> scatter( myScatterX, myScatterY );
    XmlBindChild( fs, "ScatterVector", scatter );
    myScatterX = scatter.x;
    myScatterY = scatter.y;
    XmlBindChild( fs, "AngleJitter", myAngleJitter );
    XmlBindChild( fs, "Repeat", mySpacing );
}

void CBrush::CheckSettings()
{
    const CLogSubject brush =
        mySourceName.empty() ? CLogSubject( "Brush" ) : CLogSubject( "Brush", mySourceName ).Then( ":" );
    const auto warn = [&]( const char* setting, float value, const char* reason, const char* fallback ) {
        CLog::GetSingletonPtr()->Write( "%s %s %s of %g is %s; %s.\n", warning_prefix, brush.Text().c_str(), QuotedText( setting ).c_str(),
                                        value, reason, fallback );
    };
    // NaN fails every comparison, so each test is written to hold only for a usable value.
    if( !( mySpacing > 0.0f ) || !std::isfinite( mySpacing ) )
    {
        warn( "Repeat", mySpacing, "not a number above 0", "stamps are 1 pixel apart" );
        mySpacing = min_brush_spacing;
    }
    if( !( std::fabs( myAngleJitter ) <= 1.0f ) )
    {
        warn( "AngleJitter", myAngleJitter, "not a fraction of a turn from -1 to 1", "stamps are not turned" );
        myAngleJitter = 0.0f;
    }
    for( float* scatter : { &myScatterX, &myScatterY } )
        if( !( *scatter >= 0.0f && *scatter <= max_brush_scatter ) )
        {
            warn( "ScatterVector", *scatter, "not a distance from 0 to 100 pixels", "stamps are not scattered" );
            *scatter = 0.0f;
        }
}

namespace {

// A brush file lists a few pictures and numbers.
const size_t max_brush_file_bytes = size_t( 1 ) << 20;
// Parsed brush files are kept by the version of the file a name leads to, so that every
// spelling of one file shares one tree, and only the latest used up to this many bytes of
// files in all, so that many files cannot fill the memory. The game's brushes are a few
// hundred bytes each.
const size_t kept_brush_file_bytes = max_brush_file_bytes;
// Reading a brush file: its open, a look at what it is and its read.
const size_t brush_read_calls = 3;
// The kind of what an open load keeps for a brush file's name.
const char* const brush_file_kind = "brush file";

class CBrushFiles
{
public:
    // The tree of the brush file at path (a contained path), parsed now or kept from before,
    // found by the file's version; null, with the reader's "[WARNING]", when it cannot be read
    // (not kept: a later brush tries again). Each look at the file is charged to the open work
    // meter first: refused, null unsaid.
    static std::shared_ptr<CXmlNode> Tree( const std::string& path )
    {
        platform::CFileVersion version;
        if( !WorkAllows( EWork::file_call ) )
            return nullptr;
        if( !platform::FileVersionOf( path, version ) )
            return WorkAllows( EWork::file_call, brush_read_calls )
                       ? std::shared_ptr<CXmlNode>( XmlLoadTree( path, max_brush_file_bytes ) )
                       : nullptr;
        // An open load budget is charged the file's bytes, kept from before or not.
        if( !LoadBudgetAllows( path, version.size ) )
            return nullptr;
        const auto known = byVersion.find( version );
        if( known != byVersion.end() )
        {
            latest.splice( latest.begin(), latest, known->second );
            return known->second->tree;
        }
        if( !WorkAllows( EWork::file_call, brush_read_calls ) )
            return nullptr;
        std::shared_ptr<CXmlNode> tree( XmlLoadTree( path, max_brush_file_bytes ) );
        if( tree == nullptr )
            return tree;
        latest.push_front( CKept{ version, tree } );
        byVersion.emplace( version, latest.begin() );
        keptBytes += version.size;
        while( keptBytes > kept_brush_file_bytes && latest.size() > 1 )
        {
            keptBytes -= latest.back().version.size;
            byVersion.erase( latest.back().version );
            latest.pop_back();
        }
        return tree;
    }

    static void Clear()
    {
        byVersion.clear();
        latest.clear();
        keptBytes = 0;
    }

private:
    struct CKept
    {
        platform::CFileVersion version;
        std::shared_ptr<CXmlNode> tree;
    };
    // The latest used first, each found by its version.
    static std::list<CKept> latest;
    static std::map<platform::CFileVersion, std::list<CKept>::iterator> byVersion;
    static size_t keptBytes;
};

std::list<CBrushFiles::CKept> CBrushFiles::latest;
std::map<platform::CFileVersion, std::list<CBrushFiles::CKept>::iterator> CBrushFiles::byVersion;
size_t CBrushFiles::keptBytes = 0;

// What an open load keeps for a brush file's name: the tree it gave, null when it gave none.
struct CNamedBrushFile
{
    std::shared_ptr<CXmlNode> tree;
};

// The tree of the brush file a drawing names (ceng::ContainedFilePath, then CBrushFiles). Every
// drawing of a level names its brush: in an open load a name is looked up once and its tree,
// or its failure, kept by the load, so later namings cost a look-up by name. A missing file is
// told in the line every missing brush file of the load shares.
std::shared_ptr<CXmlNode> BrushFileTree( const std::string& file )
{
    if( const std::shared_ptr<const void> kept = XmlLoadKept( brush_file_kind, file ) )
        return static_cast<const CNamedBrushFile*>( kept.get() )->tree;
    const std::string path = ContainedFilePath( "Brush", file );
    std::shared_ptr<CXmlNode> tree;
    if( !path.empty() )
    {
        const CXmlMissingFileScope told;
        tree = CBrushFiles::Tree( path );
        if( told.Missed() )
            XmlTellMissingFile( "Brush files", "drawings of them draw nothing", file );
    }
    XmlLoadKeep( brush_file_kind, file, std::make_shared<const CNamedBrushFile>( CNamedBrushFile{ tree } ) );
    return tree;
}

} // namespace

void CBrush::ReadFile( const std::string& file )
{
    // Drawings name their brush: only the game's data and the player's folder are read, and
    // only a brush's worth of bytes.
    SetSourceName( file );
    XmlConvertTo( BrushFileTree( file ).get(), *this );
}

CBrush* CBrush::LoadFromFile( const std::string& file )
{
    CBrush* brush = new CBrush;
    brush->ReadFile( file );
    return brush;
}

void CBrush::ForgetSharedImages()
{
    CBrushCacher::Clear();
    CBrushFiles::Clear();
}

std::string CBrush::asString( int type )
{
    if( type < brush_quillo || type > brush_eraser )
        return std::string();
    return type_names[ type ];
}

int CBrush::fromString( const std::string& name )
{
    if( name == type_names[ brush_normal_alpha ] )
        return brush_normal_alpha;
    if( name == type_names[ brush_eraser ] )
        return brush_eraser;
    return brush_quillo;
}

CBrush::CBrush() :
    myCurrentImage( nullptr ),
    myScatterX( 0.0f ),
    myScatterY( 0.0f ),
    myAngleJitter( 0.0f ),
    mySpacing( 0.0f ),
    myCarried( 0.0f ),
    myType( brush_quillo ),
    myMaxSizeX( 20.0f ),
    myMaxSizeY( 20.0f ),
    myColor( 255, 255, 255, 255 )
{
}

void CBrush::SetDrawingColor( const CColor<unsigned char>& colour )
{
    myColor = colour;
    if( myColor.a == 0 )
        myColor.a = 255;
}

bool CBrush::IsEmpty() const
{
    return myImages.empty();
}

int CBrush::GetLargestImageArea() const
{
    int largest = 0;
    for( const CBrushImage* image : myImages )
        if( image )
            largest = std::max( largest, image->GetSourceArea() );
    return largest;
}

CPoint<int> CBrush::GetMaxSize() const
{
    return CPoint<int>( static_cast<int>( myMaxSizeX + 0.5f ), static_cast<int>( myMaxSizeY + 0.5f ) );
}

CPoint<int> CBrush::GetBufferSize() const
{
    return CPoint<int>( static_cast<int>( myMaxSizeX * 0.5f + 0.5f ), static_cast<int>( myMaxSizeY * 0.5f + 0.5f ) );
}

void CBrush::DrawOnce( const CPoint<int>& p, CBrush* brush, CSprite* target )
{
    if( target == nullptr || brush == nullptr || brush->myCurrentImage == nullptr )
        return;
    CPoint<int> point = p;
    // A resized sprite shows its image scaled: the point goes into the unscaled image.
    const float scaleX = target->GetScaleX();
    const float scaleY = target->GetScaleY();
    if( std::fabs( scaleX - 1.0f ) >= 0.00001f || std::fabs( scaleY - 1.0f ) >= 0.00001f )
    {
        const CRect<int> rect = target->GetRect();
        point.x = static_cast<int>( rect.x + ( point.x - rect.x ) / scaleX );
        point.y = static_cast<int>( rect.y + ( point.y - rect.y ) / scaleY );
    }
    CBrushImage* image = brush->myCurrentImage;
    image->SetDrawingColor( brush->myColor );
    image->SetPosition( point.x, point.y );
    image->DrawTo( *target );
    target->CheckUpdate();
    // The turn is for the next stamp.
    if( brush->myAngleJitter != 0.0f )
        image->Rotate( brush->RandomTurn() );
}

void CBrush::DrawLine( const CPoint<int>& p0, const CPoint<int>& p1, CBrush* brush, CSprite* target )
{
    if( brush == nullptr || brush->myCurrentImage == nullptr )
        return;
    StepAlongSegment( p0, p1, brush->mySpacing, brush->myCarried, brush->myScatterX, brush->myScatterY,
                      [&]( const math::CVector2<float>& centre, int index ) {
                          DrawOnce( CPoint<int>( static_cast<int>( centre.x + 0.5f ), static_cast<int>( centre.y + 0.5f ) ),
                                    brush, target );
                          if( index == 0 )
                              brush->PickImage();
                      } );
}

void CBrush::UncompressLine( const CPoint<int>& p0, const CPoint<int>& p1, CBrush* brush,
                             std::vector<math::CVector2<float> >& out )
{
    if( brush == nullptr || brush->myCurrentImage == nullptr )
        return;
    StepAlongSegment( p0, p1, brush->mySpacing, brush->myCarried, brush->myScatterX, brush->myScatterY,
                      [&]( const math::CVector2<float>& centre, int index ) {
                          out.push_back( centre );
                          // Keeps the random sequence in step with DrawLine, whose stamps turn.
                          if( brush->myAngleJitter != 0.0f )
                              brush->RandomTurn();
                          if( index == 0 )
                              brush->PickImage();
                      } );
}

void CBrush::PickImage()
{
    if( !myImages.empty() )
        myCurrentImage = myImages[ static_cast<size_t>( Random( 0, static_cast<int>( myImages.size() ) - 1 ) ) ];
}

float CBrush::RandomTurn() const
{
    return Randomf( 0.0f, myAngleJitter * 360.0f );
}

} // namespace ceng

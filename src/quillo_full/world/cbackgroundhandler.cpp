/*
 * Keeps a level's background: a picture sprite, one sprite painted from the background drawings,
 * and the named elements, held in an Impl that Clear swaps for a fresh one. Serialize writes the
 * drawings, the picture's file name and every element inline. Reading clears first, makes the
 * picture and the drawing sprite, then hands the "BackgroundHandler" children to ReadElements,
 * which loads "ExternalBackgroundElement" files through AddABackgroundElement. Scripts reach
 * elements by id through the Impl's lookup, and Update and OnDrawAUserPin pass on to every element
 * in list order.
 */
#include "quillo_full/world/cbackgroundhandler.h"

#include "ceng/gfx/gfx.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/options/coptionsgameplay.h"
#include "quillo_full/utils/levelxml.h"

namespace quillo {

namespace {

// The editor's buffer lies behind the live stroke (100) and in front of drawn bodies (110).
const int editor_buffer_z = 105;

} // namespace

// A linear search where the first match wins, so an element whose id repeats an earlier one's
// cannot be reached by id.
CBackgroundDrawingDataImage* CBackgroundHandler::CBackgroundHandlerImpl::GetElementId( const std::string& id ) const
{
    for( const auto& element : myElements )
        if( element->GetId() == id )
            return element.get();
    return nullptr;
}

CBackgroundHandler::CBackgroundHandler() : myImpl( new CBackgroundHandlerImpl )
{
}

CBackgroundHandler::~CBackgroundHandler() = default;

void CBackgroundHandler::Clear()
{
    // The owner is reset first, so any sprite made after Clear is charged to whoever cleared it,
    // not to the previous level.
    myOwner = CLevelOwner();
    myDrawings.reset();
    myFileSprite = nullptr;
    myDrawingSprite = nullptr;
    myImpl.reset( new CBackgroundHandlerImpl );
    myStrokeSprites.clear();
}

void CBackgroundHandler::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr )
        return;
    if( fs->IsReading() )
        Clear();
    BindBackgroundDrawings( fs, myDrawings );
    // On writing, the name is taken from the live sprite's file. On reading, Clear has already
    // dropped that sprite, so the name starts empty and the bind fills it in.
    std::string file = myFileSprite.Get() ? StoredFileName( myFileSprite->GetFilename() ) : std::string();
    ceng::XmlBindChild( fs, "BackgroundFile", file );
    if( fs->IsWriting() )
    {
        fs->AddElement( "BackgroundHandler" );
        for( const auto& element : myImpl->myElements )
            fs->GetCurrentNode()->AddChild( ceng::XmlConvertFrom( *element, "BackgroundElement" ) );
        fs->EndElement( "BackgroundHandler" );
        return;
    }
    // The level's picture and its ground drawn on it are made before its elements, so that what
    // they take never leaves them out; their depths lie behind the elements'.
    SetFileSprite( LevelFileName( "Background picture", file ) );
    if( myDrawings && !myDrawings->IsEmpty() )
        myDrawingSprite = myOwner.Drawing( myDrawings.get() );
    // A level without this child keeps only its picture and drawings.
    if( fs->HasChildNamed( "BackgroundHandler" ) )
        ReadElements( fs->FindChildByName( "BackgroundHandler" ) );
}

void CBackgroundHandler::ReadElements( const ceng::CXmlNode* node )
{
    size_t read = 0;
    // Both element kinds count toward the cap and other children count toward nothing. With a cap
    // of N, the first N elements are kept; the (N+1)th logs the warning and ends the read, and any
    // children after it are skipped as well.
    for( int i = 0; i < node->GetChildCount(); ++i )
    {
        ceng::CXmlNode* child = node->GetChild( i );
        const bool element = child->GetName() == "BackgroundElement" || child->GetName() == "ExternalBackgroundElement";
        if( element && ++read > max_level_records )
        {
            ceng::CLog::GetSingletonPtr()->Write( "%s Background: more than %d elements; the rest are left out.\n",
                                                  ceng::warning_prefix, static_cast<int>( max_level_records ) );
            return;
        }
        if( child->GetName() == "BackgroundElement" )
        {
            auto element = std::make_unique<CBackgroundDrawingDataImage>();
            ceng::XmlConvertTo( child, *element );
            myImpl->myElements.push_back( std::move( element ) );
        }
        else if( child->GetName() == "ExternalBackgroundElement" )
        {
            std::string file;
            std::string id;
            ceng::CXmlFileSys entry( child, ceng::CXmlFileSys::reading );
            ceng::XmlBindAttribute( &entry, "filename", file );
            ceng::XmlBindAttribute( &entry, "id", id );
            // A name that LevelFileName refuses comes back empty and is skipped here without a
            // second warning.
            file = LevelFileName( "Background element " + ceng::QuotedText( id, 40 ), file );
            if( !file.empty() && !AddABackgroundElement( file, id ) )
                ceng::CLog::GetSingletonPtr()->Write( "%s Background element %s not added: its file %s cannot be read\n",
                                                      ceng::warning_prefix, ceng::QuotedText( id ).c_str(),
                                                      ceng::QuotedFileName( file ).c_str() );
        }
    }
}

bool CBackgroundHandler::AddABackgroundElement( const std::string& file, const std::string& id )
{
    // A level may name one file for many elements: within the level, the file is read once.
    const std::shared_ptr<ceng::CXmlNode> tree = ceng::XmlLoadSharedTree( file );
    if( !tree )
        return false;
    auto element = std::make_unique<CBackgroundDrawingDataImage>();
    ceng::XmlConvertTo( tree.get(), *element );
    // The id is set after conversion, so it replaces whatever id the file itself gives.
    element->SetId( id );
    myImpl->myElements.push_back( std::move( element ) );
    return true;
}

void CBackgroundHandler::SetFileSprite( const std::string& file )
{
    myFileSprite = BackgroundSprite( myOwner, file );
}

void CBackgroundHandler::HideBackgroundElement( const std::string& id )
{
    if( CBackgroundDrawingDataImage* element = myImpl->GetElementId( id ) )
        element->Hide();
}

void CBackgroundHandler::ShowBackgroundElement( const std::string& id )
{
    if( CBackgroundDrawingDataImage* element = myImpl->GetElementId( id ) )
        element->Show();
}

void CBackgroundHandler::SetElementAlpha( const std::string& id, unsigned char alpha )
{
    const CBackgroundDrawingDataImage* element = myImpl->GetElementId( id );
    ceng::CSprite* picture = element ? element->GetFileSprite().Get() : nullptr;
    // Nothing happens when the element shows no picture or its alpha already has that value.
    if( picture && picture->GetAlpha() != alpha )
        picture->SetAlpha( alpha );
}

void CBackgroundHandler::Update( unsigned int ms )
{
    for( const auto& element : myImpl->myElements )
        element->Update( ms );
}

void CBackgroundHandler::OnDrawAUserPin()
{
    for( const auto& element : myImpl->myElements )
        element->OnDrawAUserPin();
}

void CBackgroundHandler::AddDrawingData( CQuilloDrawingData* data, const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    // A stroke that brings its own sprite only joins the stroke list. Otherwise a buffer is made
    // only when there is no drawing sprite yet, so the buffer and the drawings' sprite are never
    // both kept. A refused charge leaves the buffer empty, and its setup is skipped.
    if( sprite.Get() )
        myStrokeSprites.push_back( sprite );
    else if( !myDrawingSprite.Get() &&
             ( myDrawingSprite = myOwner.Charged( []() { return ceng::AllowedOrNull( new ceng::CSprite ); } ) ).Get() )
    {
        // Refused by a level's meter, the drawing is kept without its buffer.
        const options::COptionsGameplay& options = Gameplay();
        // The buffer is sized to the gameplay options' screen, at the screen origin, between the
        // live stroke and the drawn bodies.
        myDrawingSprite->SetSpriteLayer( ceng::CScreenLayer::GetSingletonPtr() );
        myDrawingSprite->MoveTo( 0, 0 );
        myDrawingSprite->SetUseBackground( false );
        myDrawingSprite->SetPixelData( ceng::Gfx::NewBuffer( options.screenWidth, options.screenHeight ) );
        myDrawingSprite->SetZ( editor_buffer_z );
    }
    // The collection is made on first use, so a stroke can be added to a level that read no
    // drawings.
    if( !myDrawings )
        myDrawings = std::make_unique<CQuilloDrawingDataCollection>();
    myDrawings->AddDrawing( data );
}

} // namespace quillo

/*
 * Builds the gameplay settings with their built-in defaults and binds each one to a child element
 * of an XML file through a single Serialize call that serves both reading and writing. It also
 * keeps the time of the last submission as an integer count of seconds, which it can format as
 * local time. The constructor dereferences the camera singleton to turn the on-screen pin size
 * into physics units, so that camera must exist before a COptionsGameplay is built.
 */
#include "quillo_full/options/coptionsgameplay.h"

#include <cstdio>
#include <ctime>

#include "ceng/utils/math/vector2_serialize.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "quillo_full/camera/ccamera.h"

namespace quillo {
namespace options {

// The 40 x 40 given to userPinMaxWidths in the list is overwritten at once by the body's
// conversion. Every other field keeps the value listed here until Serialize reads a file.
COptionsGameplay::COptionsGameplay() :
    screenWidth( 480 ),
    screenHeight( 320 ),
    userPinMaxWidths( 40.0f, 40.0f ),
    userPinsCanBeAttachedToTheBall( false ),
    userPinInGameRadius( 1.0f ),
    wallPinInGameRadius( 1.0f ),
    userPinsAttachToMultipleBodies( true ),
    showUserPinsAtSinglePointWallpins( true ),
    touchpadControlsInUse( false ),
    useTheRightMouseButton( true ),
    touchpadDoubleClickTime( 750 ),
    mouseOnlyMenu( 1 ),
    showOnlySinglePointWallpins( true ),
    showMapAfterLevelFinish( false ),
    physicsLineBoxThickness( 0.035f ),
    physicsDefaultDensity( 1.0f ),
    physicsDefaultRestitution( 0.15f ),
    physicsWorldWidth( 50.0f ),
    physicsWorldHeight( 50.0f ),
    useOnlyLineMethod( false ),
    highDetailPixelPlot( 3.0f ),
    highDetailPixelChange( 0.15f ),
    lowDetailPixelPlot( 9.0f ),
    lowDetailPixelChange( 4.5f ),
    quilloBallRadius( 0.32f ),
    quilloBallRestitution( 0.3f ),
    ropeInUse( true ),
    ropeExtents( 1.0f, 0.33f ),
    ropeFriction( 0.9f ),
    ropeDensity( 0.5f ),
    ropeOverlap( 0.25f ),
    ropeUserPinExtraRadius( 0.9f ),
    ropeOnePinRopesInUse( false ),
    ropeAllowRopeFixing( true ),
    rocketImpactThreshold( 20.0f ),
    ballClickForceInUse( true ),
    ballClickForceLinear( 500.0f ),
    ballClickForceAngular( 4.95f ),
    ballClickTimeout( 2500 ),
    customCursorsInUse( true ),
    editorMouseWheelRotationStep( 0.05f ),
    mapCanWeDrawOnZoomOut( false ),
    soundPlayOnStart( true ),
    soundVolume( 0.5f ),
    soundNo( 0 ),
    autoSubmit( true ),
    lastSubmitTime( 0 )
{
    // The pin size is chosen on screen (40 x 40 px) but compared with strokes in metres.
    userPinMaxWidths = ceng::CSingleton<CCamera>::GetSingletonPtr()->ConvertScreenRadiusToPhysics( ceng::CPoint<int>( 40, 40 ) );
}

// Each call pairs a key string with a field. Adding a setting means adding a field, its default in
// the constructor and one line here. Changing a key string stops it matching files already saved
// under the old name.
void COptionsGameplay::Serialize( ceng::CXmlFileSys* filesys )
{
    using ceng::XmlBindChild;
    // The file lists the keys in this order, which differs from the field order in places.
    XmlBindChild( filesys, "screenWidth", screenWidth );
    XmlBindChild( filesys, "screenHeight", screenHeight );
    // A value read here replaces the camera-derived width set in the constructor, so a saved file
    // fixes the pin size in physics units directly.
    XmlBindChild( filesys, "userPinMaxWidths", userPinMaxWidths );
    XmlBindChild( filesys, "userPinsCanBeAttachedToTheBall", userPinsCanBeAttachedToTheBall );
    XmlBindChild( filesys, "userPinInGameRadius", userPinInGameRadius );
    XmlBindChild( filesys, "userPinsAttachToMultipleBodies", userPinsAttachToMultipleBodies );
    XmlBindChild( filesys, "showUserPinsAtSinglePointWallpins", showUserPinsAtSinglePointWallpins );
    XmlBindChild( filesys, "wallPinInGameRadius", wallPinInGameRadius );
    XmlBindChild( filesys, "touchpadControlsInUse", touchpadControlsInUse );
    XmlBindChild( filesys, "useTheRightMouseButton", useTheRightMouseButton );
    XmlBindChild( filesys, "touchpadDoubleClickTime", touchpadDoubleClickTime );
    XmlBindChild( filesys, "mouseOnlyMenu", mouseOnlyMenu );
    XmlBindChild( filesys, "physicsLineBoxThickness", physicsLineBoxThickness );
    XmlBindChild( filesys, "physicsDefaultDensity", physicsDefaultDensity );
    XmlBindChild( filesys, "physicsDefaultRestitution", physicsDefaultRestitution );
    XmlBindChild( filesys, "physicsWorldWidth", physicsWorldWidth );
    XmlBindChild( filesys, "physicsWorldHeight", physicsWorldHeight );
    XmlBindChild( filesys, "showMapAfterLevelFinish", showMapAfterLevelFinish );
    XmlBindChild( filesys, "showOnlySinglePointWallpins", showOnlySinglePointWallpins );
    XmlBindChild( filesys, "useOnlyLineMethod", useOnlyLineMethod );
    XmlBindChild( filesys, "highDetailPixelPlot", highDetailPixelPlot );
    XmlBindChild( filesys, "highDetailPixelChange", highDetailPixelChange );
    XmlBindChild( filesys, "lowDetailPixelPlot", lowDetailPixelPlot );
    XmlBindChild( filesys, "lowDetailPixelChange", lowDetailPixelChange );
    XmlBindChild( filesys, "quilloBallRadius", quilloBallRadius );
    XmlBindChild( filesys, "quilloBallRestitution", quilloBallRestitution );
    XmlBindChild( filesys, "ropeInUse", ropeInUse );
    XmlBindChild( filesys, "ropeExtents", ropeExtents );
    XmlBindChild( filesys, "ropeFriction", ropeFriction );
    XmlBindChild( filesys, "ropeDensity", ropeDensity );
    XmlBindChild( filesys, "ropeOverlap", ropeOverlap );
    XmlBindChild( filesys, "ropeUserPinExtraRadius", ropeUserPinExtraRadius );
    XmlBindChild( filesys, "ropeOnePinRopesInUse", ropeOnePinRopesInUse );
    XmlBindChild( filesys, "ropeAllowRopeFixing", ropeAllowRopeFixing );
    XmlBindChild( filesys, "rocketImpactThreshold", rocketImpactThreshold );
    XmlBindChild( filesys, "ballClickForceInUse", ballClickForceInUse );
    XmlBindChild( filesys, "ballClickForceLinear", ballClickForceLinear );
    XmlBindChild( filesys, "ballClickForceAngular", ballClickForceAngular );
    XmlBindChild( filesys, "ballClickTimeout", ballClickTimeout );
    XmlBindChild( filesys, "customCursorsInUse", customCursorsInUse );
    XmlBindChild( filesys, "editorMouseWheelRotationStep", editorMouseWheelRotationStep );
    XmlBindChild( filesys, "mapCanWeDrawOnZoomOut", mapCanWeDrawOnZoomOut );
    XmlBindChild( filesys, "soundPlayOnStart", soundPlayOnStart );
    XmlBindChild( filesys, "soundVolume", soundVolume );
    XmlBindChild( filesys, "soundNo", soundNo );
    XmlBindChild( filesys, "autoSubmit", autoSubmit );
    // Stored as a plain integer of seconds, so the file carries no time zone; the zone is applied
    // only when GetLastSubmitTimeAsString formats it.
    XmlBindChild( filesys, "lastSubmitTime", lastSubmitTime );
}

void COptionsGameplay::UpdateLastSubmitTime()
{
    // std::time gives seconds since 1970, and the cast narrows std::time_t to the field's 32-bit
    // width.
    lastSubmitTime = static_cast<int32_t>( std::time( nullptr ) );
}

std::string COptionsGameplay::GetLastSubmitTimeAsString() const
{
    // 0 means never submitted, so it yields an empty string rather than a formatted 1970 time.
    if( lastSubmitTime == 0 )
        return "";
    const std::time_t when = lastSubmitTime;
    std::tm local{};
    // localtime_r, the reentrant POSIX form, fills a broken-down time in the local zone. tm_year
    // counts from 1900 and tm_mon from 0, hence the + 1900 and + 1 below.
    localtime_r( &when, &local );
    char text[ 64 ];
    // %2d pads with a blank and %02d with a zero, so tm_mon 2, tm_mday 5 and tm_sec 2 print as "/
    // 3/ 5" and ":02". The 19 characters of a four-digit year fit the 64-byte buffer, and snprintf
    // cuts any longer output.
    std::snprintf( text, sizeof( text ), "%4d/%2d/%2d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                   local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec );
    return text;
}

} // namespace options
} // namespace quillo

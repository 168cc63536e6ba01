#ifndef QUILLO_OPTIONS_COPTIONSGAMEPLAY_H
#define QUILLO_OPTIONS_COPTIONSGAMEPLAY_H

#include <cstdint>
#include <string>

#include "ceng/utils/math/vector2.h"

namespace ceng {
class CXmlFileSys;
}

namespace quillo {
namespace options {

/// Every gameplay tuning value and player setting, as the file "GameplayOptions" holds them.
/// Lengths are in metres unless a comment says pixels; times in milliseconds unless noted.
/// Construction gives the built-in defaults; reading a file lays only its keys over them.
class COptionsGameplay
{
public:
    COptionsGameplay();

    /// Reads or writes the 47 keys, one child element each, in their file order. Reading leaves
    /// a key that the file lacks as it was.
    void Serialize( ceng::CXmlFileSys* filesys );

    /// Sets lastSubmitTime to now.
    void UpdateLastSubmitTime();
    /// The local time of the last submission as "YYYY/MM/DD hh:mm:ss" (month and day padded
    /// with blanks), or "" when there was none.
    std::string GetLastSubmitTimeAsString() const;

    int screenWidth;                                  ///< pixels
    int screenHeight;                                 ///< pixels
    ceng::math::CVector2<float> userPinMaxWidths;     ///< a stroke smaller than this makes a pin
    bool userPinsCanBeAttachedToTheBall;
    float userPinInGameRadius;
    float wallPinInGameRadius;
    bool userPinsAttachToMultipleBodies;
    bool showUserPinsAtSinglePointWallpins;
    bool touchpadControlsInUse;
    bool useTheRightMouseButton;
    unsigned int touchpadDoubleClickTime;             ///< ms
    int mouseOnlyMenu;                                ///< non-zero: the in-level menu tab exists
    bool showOnlySinglePointWallpins;
    bool showMapAfterLevelFinish;
    float physicsLineBoxThickness;
    float physicsDefaultDensity;
    float physicsDefaultRestitution;
    float physicsWorldWidth;
    float physicsWorldHeight;
    bool useOnlyLineMethod;
    float highDetailPixelPlot;                        ///< pixels
    float highDetailPixelChange;                      ///< pixels
    float lowDetailPixelPlot;                         ///< pixels
    float lowDetailPixelChange;                       ///< pixels
    float quilloBallRadius;
    float quilloBallRestitution;
    bool ropeInUse;
    ceng::math::CVector2<float> ropeExtents;
    float ropeFriction;
    float ropeDensity;
    float ropeOverlap;
    float ropeUserPinExtraRadius;
    bool ropeOnePinRopesInUse;
    bool ropeAllowRopeFixing;
    float rocketImpactThreshold;
    bool ballClickForceInUse;
    float ballClickForceLinear;
    float ballClickForceAngular;
    unsigned int ballClickTimeout;                    ///< ms
    bool customCursorsInUse;
    float editorMouseWheelRotationStep;               ///< radians per wheel step
    bool mapCanWeDrawOnZoomOut;
    bool soundPlayOnStart;
    float soundVolume;                                ///< 0 .. 1
    int soundNo;                                      ///< background track, 0 or 1
    bool autoSubmit;
    int32_t lastSubmitTime;                           ///< seconds since 1970; 0 = never
};

} // namespace options
} // namespace quillo

#endif

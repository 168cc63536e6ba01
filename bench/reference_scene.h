#ifndef QUILLO_BENCH_REFERENCE_SCENE_H
#define QUILLO_BENCH_REFERENCE_SCENE_H

#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_world.h>

namespace benchsupport {

/// A drawn picture of a body: its surface size and its stroke's points on that surface, in
/// screen pixels.
struct CScenePicture
{
    int width = 0;
    int height = 0;
    std::vector<float> points; ///< x, y, x, y, ...
};

/// One body of the scene and the index of its picture in CReferenceScene::Pictures (-1: none).
struct CSceneBody
{
    b2Body* body = nullptr;
    int picture = -1;
};

/// A level as the reference programs know it: the Box2D world of a scene file (written by
/// bench/level_scene.py from the level's XML), the pictures the game paints for its bodies and
/// the picture files it shows. Steps as the game's physics does: gravity 10 m/s^2 down, 17 ms,
/// 10 iterations.
class CReferenceScene
{
public:
    CReferenceScene();
    ~CReferenceScene();
    CReferenceScene( const CReferenceScene& ) = delete;
    CReferenceScene& operator=( const CReferenceScene& ) = delete;

    /// Reads the scene file and makes its bodies; false (with a message on stderr) when the
    /// file cannot be read or a record is malformed.
    bool Load( const std::string& path );
    /// One physics step of the game's length.
    void Step();

    const std::vector<CSceneBody>& Bodies() const { return myBodies; }
    const std::vector<CScenePicture>& Pictures() const { return myPictures; }
    /// The picture files' paths, in the scene's order.
    const std::vector<std::string>& Images() const { return myImages; }

private:
    std::unique_ptr<b2World> myWorld;
    std::vector<CSceneBody> myBodies;
    std::vector<CScenePicture> myPictures;
    std::vector<std::string> myImages;
};

/// The four corners (x, y in screen pixels, in triangle-strip order) of a picture of
/// width x height pixels centred on the body, turned with it.
void PictureCorners( const b2Body& body, int width, int height, float corners[ 8 ] );

} // namespace benchsupport

#endif

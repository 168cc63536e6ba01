/*
 * Implements the sound frame, registered with the frame factory under frame_sound. Its update
 * builds a play-effect console line for the stored file, charges the line to the work meter and
 * runs it; the frame always finishes at once, with zero timing.
 */
#include "ceng/gfx/animation/framesound.h"

#include "ceng/applicationfactory.h"
#include "ceng/designpatterns/singletonfactory.h"
#include "ceng/tasks/task_sdl_mixer/task_audio_sdlmixer.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/cxmlcast.h"

namespace ceng {

namespace {

const CPlugFactoryRegisterer<IFrame, CFrameSound> theRegisterer( IFrame::frame_sound );

} // namespace

CFrameSound::CFrameSound() = default;

IFrame::frame_type CFrameSound::GetType() const
{
    return frame_sound;
}

bool CFrameSound::Update( CSprite*, unsigned int )
{
    std::string line;
    // Evaluated left to right, so an empty name, a line that cannot be built or a refused meter
    // charge each skip the console.
    if( !mySoundFile.empty() && MakePlayEffectLine( mySoundFile, line ) && WorkAllows( EWork::own_line, line.size() ) )
        CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute( line, false );
    return true;
}

unsigned int CFrameSound::GetNextUpdate() const
{
    return 0;
}

unsigned int CFrameSound::GetFrameLength() const
{
    return 0;
}

void CFrameSound::Serialize( CXmlFileSys* filesys )
{
    if( filesys == nullptr || filesys->GetCurrentNode() == nullptr )
        return;
    if( filesys->IsWriting() )
    {
        WriteFrameType( filesys, *this );
        XmlBindAttribute( filesys, "sound_file", mySoundFile );
        return;
    }
    // Reads into a copy, so a name that is not usable keeps the previous file.
    std::string file = mySoundFile;
    XmlBindAttribute( filesys, "sound_file", file );
    if( IsUsableSoundName( file ) )
        mySoundFile = file;
}

} // namespace ceng

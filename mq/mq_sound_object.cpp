/*
 * Implements MqSoundObject on OpenAL, where slot i is buffer i and source i of CSlots. The init
 * calls go through LoadFromNames, which generates all buffers, fills each from createSoundData
 * through setBufferData, then generates the sources and ties source i to buffer i in
 * AttachBuffers. Every failed OpenAL step stores its code in mLastALError, logs through
 * DisplayALError and latches mbError, after which SlotIsUsable refuses every playback call. Reload
 * gives one slot a freshly generated buffer, with its source stopped and detached before and
 * reattached after.
 */
#include "mq/mq_sound_object.h"

#include <cstdint>
#include <filesystem>
#include <string>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "mq/mq_al_handles.h"
#include "mq/mq_bytes.h"
#include "mq/mq_paths.h"
#include "mq/mq_util_archive.h"
#include "mq/mq_wav_data.h"
#include "platform/platform_files.h"

// setBufferData casts getFormat() straight to ALenum, so these constants must equal OpenAL's own
// buffer formats.
static_assert( MqWavData::format_mono8 == AL_FORMAT_MONO8 && MqWavData::format_mono16 == AL_FORMAT_MONO16 &&
                   MqWavData::format_stereo8 == AL_FORMAT_STEREO8 && MqWavData::format_stereo16 == AL_FORMAT_STEREO16,
               "WAV formats are OpenAL buffer formats" );

// Declared only by name in the header, so the OpenAL handle types stay in this file; index i of
// each vector belongs to slot i.
class MqSoundObject::CSlots
{
public:
    std::vector<CAlBuffer> mBuffers;
    std::vector<CAlSource> mSources;
};

void DisplayALError( const char* label, int code )
{
    // With label "alGenBuffers :" and AL_INVALID_NAME (0xA001), the line reads "[ERROR]
    // alGenBuffers :[40961][a001]".
    ceng::CLog::GetSingletonPtr()->Write( "[ERROR] %s[%d][%x]\n", label, code, unsigned( code ) );
}

// mSlots exists from the start, so every method may dereference it even when no buffer or source
// was ever generated.
MqSoundObject::MqSoundObject() : mSlots( new CSlots ) {}

MqSoundObject::~MqSoundObject()
{
    // A buffer still attached to a source cannot be deleted: detach every source first.
    for( const CAlSource& source : mSlots->mSources )
    {
        alSourceStop( source.Get() );
        alSourcei( source.Get(), AL_BUFFER, 0 );
    }
    // Sources go before buffers, so no buffer is still held by a source when the buffers are
    // cleared.
    mSlots->mSources.clear();
    mSlots->mBuffers.clear();
}

std::unique_ptr<MqSoundObject> MqSoundObject::initWithSoundNum( unsigned int n )
{
    std::unique_ptr<MqSoundObject> object( new MqSoundObject );
    // An object with no slots is not in error; every slot call on it is refused by SlotIsUsable.
    if( n == 0 )
        return object;
    // The || stops at the first failure: when buffers fail, no sources are generated and
    // mSourceNum stays 0. Buffers are not attached here; Reload attaches each one as its slot is
    // filled.
    if( !object->GenerateBuffers( n ) || !object->GenerateSources( n ) )
        object->mbError = true;
    return object;
}

std::unique_ptr<MqSoundObject> MqSoundObject::initWithResNames( const std::vector<std::string>& names, unsigned int type )
{
    std::unique_ptr<MqSoundObject> object( new MqSoundObject );
    object->LoadFromNames( names, type );
    return object;
}

std::unique_ptr<MqSoundObject> MqSoundObject::initWithResNames( const std::vector<std::string>& names,
                                                                const std::vector<std::string>& exts )
{
    std::vector<std::string> files;
    for( size_t i = 0; i < names.size() && i < exts.size(); ++i )
    {
        // Only a bundle resource is taken; a name the bundle does not hold stays unresolved
        // and fails as a missing file.
        const std::string name = names[ i ] + "." + exts[ i ];
        const char* full = relativePathToFullResourcePath( name.c_str() );
        // A name the bundle lacks comes back unchanged, so equality means a miss; a refused name
        // comes back as "", and either way the slot gets "" and fails as a missing file.
        files.push_back( full && std::string( full ) != name ? std::string( full ) : std::string() );
    }
    std::unique_ptr<MqSoundObject> object( new MqSoundObject );
    // The bundle variant reads plain WAV only.
    object->LoadFromNames( files, data_wav );
    return object;
}

void MqSoundObject::LoadFromNames( const std::vector<std::string>& files, unsigned int type )
{
    const unsigned int n = unsigned( files.size() );
    if( n == 0 )
        return;
    if( !GenerateBuffers( n ) )
    {
        mbError = true;
        return;
    }
    // The loop stops at the first bad file: later buffers stay empty and no sources are generated,
    // so no slot of the object ever plays.
    for( unsigned int i = 0; i < n; ++i )
    {
        // createSoundData never returns null, so no check is needed; its failures come as data in
        // error, which setBufferData turns into false.
        const std::unique_ptr<MqWavData> data = createSoundData( files[ i ].c_str(), type );
        if( !setBufferData( *data, i ) )
        {
            mbError = true;
            return;
        }
    }
    if( !GenerateSources( n ) || !AttachBuffers() )
        mbError = true;
}

bool MqSoundObject::GenerateBuffers( unsigned int n )
{
    // Set before generating, so mBufferNum keeps n even when generation fails; Reload therefore
    // checks the real vector size again.
    mBufferNum = n;
    const ALenum error = AlGenerate( alGenBuffers, n, mSlots->mBuffers );
    mLastALError = unsigned( error );
    if( error == AL_NO_ERROR )
        return true;
    DisplayALError( "alGenBuffers :", error );
    return false;
}

bool MqSoundObject::GenerateSources( unsigned int n )
{
    mSourceNum = n;
    const ALenum error = AlGenerate( alGenSources, n, mSlots->mSources );
    mLastALError = unsigned( error );
    if( error == AL_NO_ERROR )
        return true;
    DisplayALError( "alGenSources 1 : ", error );
    return false;
}

bool MqSoundObject::AttachBuffers()
{
    // The first TakeError drops any error left by an earlier call, so each check after alSourcei
    // sees only that call's error.
    platform::COpenAlErrorLock errors;
    errors.TakeError();
    // Pairs over the shorter of the two vectors, which LoadFromNames makes the same length.
    for( size_t i = 0; i < mSlots->mSources.size() && i < mSlots->mBuffers.size(); ++i )
    {
        alSourcei( mSlots->mSources[ i ].Get(), AL_BUFFER, ALint( mSlots->mBuffers[ i ].Get() ) );
        const ALenum error = errors.TakeError();
        if( error != AL_NO_ERROR )
        {
            mLastALError = unsigned( error );
            DisplayALError( "alSourcei AL_BUFFER 0 : ", error );
            return false;
        }
    }
    return true;
}

std::unique_ptr<MqWavData> MqSoundObject::createSoundData( const char* name, unsigned int type )
{
    const std::string given = name ? name : "";
    // An unknown type is refused before any file is read.
    if( type != data_wav && type != data_gzip_wav )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[ERROR] The sound file %s has the unknown type %u.\n",
                                              ceng::QuotedFileName( given ).c_str(), type );
        return MqWavData::initWithData( nullptr );
    }
    // Copied at once: the resolved text lives only as long as the caller's release pool.
    const char* resolved = relativePathToFullResourcePath( given.c_str() );
    const std::string path = resolved ? resolved : "";
    MqBytes bytes;
    if( !MqReadFileBytes( path.c_str(), bytes ) )
    {
        // A bundle name that is not found comes back as given: say where it was looked for.
        const bool notInBundle = !given.empty() && given[ 0 ] != '/' && path == given;
        std::string why = notInBundle ? " (not in the bundle folder " + ceng::QuotedFileName( platform::BundleFolder() ) + ")" : "";
        std::error_code error;
        // The error_code form does not throw; when the size cannot be read, the log keeps the
        // bundle note or none.
        const std::uintmax_t size = std::filesystem::file_size( path, error );
        // A known oversize replaces the bundle note; shifting by 20 gives the limit in whole MiB,
        // rounded down.
        if( !error && size > mq_max_sound_bytes )
            why = ": it holds " + std::to_string( size ) + " bytes, more than the " +
                  std::to_string( mq_max_sound_bytes >> 20 ) + " MiB a sound file may";
        ceng::CLog::GetSingletonPtr()->Write( "[ERROR] The sound file %s cannot be read%s.\n",
                                              ceng::QuotedFileName( given ).c_str(), why.c_str() );
        return MqWavData::initWithData( nullptr );
    }
    std::unique_ptr<MqWavData> data;
    if( type == data_wav )
        data = MqWavData::initWithData( &bytes );
    else
    {
        // The packed bytes are unpacked first; only the unpacked copy is parsed as WAV.
        const std::unique_ptr<MqBytes> unpacked = MqUtilArchive::decompressGzip( &bytes );
        if( !unpacked )
        {
            ceng::CLog::GetSingletonPtr()->Write( "[ERROR] The sound file %s is not gzip-packed sound data.\n",
                                                  ceng::QuotedFileName( given ).c_str() );
            return MqWavData::initWithData( nullptr );
        }
        data = MqWavData::initWithData( unpacked.get() );
    }
    // Data in error is still returned, so the caller's setBufferData refuses it and logs the slot
    // it was meant for.
    if( data->isError() )
        ceng::CLog::GetSingletonPtr()->Write( "[ERROR] The sound file %s cannot be played: %s.\n",
                                              ceng::QuotedFileName( given ).c_str(),
                                              MqWavErrorText( data->getError() ) );
    return data;
}

bool MqSoundObject::setBufferData( const MqWavData& data, unsigned int idx )
{
    // Checked before idx, so bad data is logged even for a slot that does not exist.
    if( data.isError() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[ERROR] Sound slot %u is left silent: %s.\n", idx,
                                              MqWavErrorText( data.getError() ) );
        return false;
    }
    if( idx >= mSlots->mBuffers.size() )
        return false;
    platform::COpenAlErrorLock errors;
    errors.TakeError();
    // OpenAL copies the samples here, so data may be freed as soon as this returns.
    alBufferData( mSlots->mBuffers[ idx ].Get(), ALenum( data.getFormat() ), data.getData(), ALsizei( data.getSize() ),
                  ALsizei( data.getFrequency() ) );
    const ALenum error = errors.TakeError();
    mLastALError = unsigned( error );
    if( error == AL_NO_ERROR )
        return true;
    DisplayALError( "alBufferData buffer 0 : ", error );
    return false;
}

void MqSoundObject::updataWithResName( const char* name, unsigned int type, unsigned int idx )
{
    // Checked against the count asked for; Reload then checks the buffers actually generated.
    if( idx >= mBufferNum )
        return;
    const std::unique_ptr<MqWavData> data = createSoundData( name, type );
    Reload( *data, idx );
}

void MqSoundObject::updataWithSoundData( const MqWavData& data, unsigned int idx )
{
    if( idx >= mBufferNum )
        return;
    Reload( data, idx );
}

void MqSoundObject::Reload( const MqWavData& data, unsigned int idx )
{
    // The vector can be shorter than mBufferNum when buffer generation failed.
    if( idx >= mSlots->mBuffers.size() )
        return;
    // The old buffer can only go once no source holds it: stop and detach the slot's source
    // (also when the object is in error, so the buffer is never left playing).
    const bool hasSource = idx < mSlots->mSources.size();
    if( hasSource )
    {
        alSourceStop( mSlots->mSources[ idx ].Get() );
        alSourcei( mSlots->mSources[ idx ].Get(), AL_BUFFER, 0 );
    }
    std::vector<CAlBuffer> fresh;
    // A new buffer is made rather than refilling the old one, which the old source might still
    // have held.
    const ALenum genError = AlGenerate( alGenBuffers, 1, fresh );
    if( genError != AL_NO_ERROR )
    {
        mLastALError = unsigned( genError );
        DisplayALError( "alGenBuffers :", genError );
        mbError = true;
        return;
    }
    mSlots->mBuffers[ idx ] = std::move( fresh.front() );

    // setBufferData has said why.
    if( !setBufferData( data, idx ) )
    {
        mbError = true;
        return;
    }
    // Without a source, for example after LoadFromNames stopped early, the slot keeps its loaded
    // buffer but has nothing to attach it to.
    if( !hasSource )
        return;
    platform::COpenAlErrorLock errors;
    errors.TakeError();
    alSourcei( mSlots->mSources[ idx ].Get(), AL_BUFFER, ALint( mSlots->mBuffers[ idx ].Get() ) );
    const ALenum error = errors.TakeError();
    if( error != AL_NO_ERROR )
    {
        mLastALError = unsigned( error );
        DisplayALError( "updataWithResName alSourcei : ", error );
        mbError = true;
    }
}

bool MqSoundObject::SlotIsUsable( unsigned int idx ) const
{
    // mSourceNum and both vector sizes must cover idx; any of the three can be smaller after a
    // failed generation.
    return !mbError && idx < mSourceNum && idx < mSlots->mSources.size() && idx < mSlots->mBuffers.size();
}

void MqSoundObject::playForIdx( unsigned int idx )
{
    if( SlotIsUsable( idx ) )
        alSourcePlay( mSlots->mSources[ idx ].Get() );
}

void MqSoundObject::stopForIdx( unsigned int idx )
{
    if( SlotIsUsable( idx ) )
        alSourceStop( mSlots->mSources[ idx ].Get() );
}

void MqSoundObject::pauseForIdx( unsigned int idx )
{
    // getStateForIdx applies SlotIsUsable, so the indexing below only runs for a usable slot.
    if( getStateForIdx( idx ) == state_playing )
        alSourcePause( mSlots->mSources[ idx ].Get() );
}

void MqSoundObject::resumeForIdx( unsigned int idx )
{
    const unsigned int state = getStateForIdx( idx );
    // A slot never played reports state_initial and is left alone; only paused (goes on) or
    // stopped (restarts) slots play.
    if( state == state_paused || state == state_stopped )
        alSourcePlay( mSlots->mSources[ idx ].Get() );
}

void MqSoundObject::setLoop( int flag, unsigned int idx )
{
    // Any non-zero flag, say 5, loops.
    if( SlotIsUsable( idx ) )
        alSourcei( mSlots->mSources[ idx ].Get(), AL_LOOPING, flag != 0 ? AL_TRUE : AL_FALSE );
}

void MqSoundObject::setVolume( float gain, unsigned int idx )
{
    if( SlotIsUsable( idx ) )
        alSourcef( mSlots->mSources[ idx ].Get(), AL_GAIN, gain );
}

unsigned int MqSoundObject::getStateForIdx( unsigned int idx ) const
{
    if( !SlotIsUsable( idx ) )
        return state_none;
    // Stays unset when OpenAL has no context to answer in.
    ALint state = 0;
    alGetSourcei( mSlots->mSources[ idx ].Get(), AL_SOURCE_STATE, &state );
    // An AL_SOURCE_STATE value outside these four, including the unset 0, maps to state_none.
    switch( state )
    {
    case AL_INITIAL:
        return state_initial;
    case AL_PLAYING:
        return state_playing;
    case AL_PAUSED:
        return state_paused;
    case AL_STOPPED:
        return state_stopped;
    }
    return state_none;
}

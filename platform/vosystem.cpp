/*
 * Implements the device information. The constructor parses the fixed version text once and copies
 * the machine name into the zero-filled buffer. The model checks compare that name with two fixed
 * lists of model names by exact match.
 */
#include "platform/vosystem.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform_files.h"

namespace {

// Needs an exact, case-sensitive match of the whole name; a null name is in no list.
bool IsListed( const char* machine, const char* const* list, int count )
{
    if( machine == nullptr )
        return false;
    for( int i = 0; i < count; ++i )
        if( std::strcmp( machine, list[ i ] ) == 0 )
            return true;
    return false;
}

// The callers count each list's entries with sizeof, so adding a name here needs no other change.
const char* const low_quality_machines[] = { "iPhone1,1", "iPhone1,2", "iPod1,1", "iPod2,1" };
const char* const machines_without_game_center[] = { "iPhone1,1", "iPhone1,2", "iPod1,1" };

} // namespace

// A desktop has no handheld system version; a fixed modern one keeps every version test on
// the path of current systems.
const char* const VoSystem::os_version_text = "16.0";

VoSystem::VoSystem() : myMajorVersion( ParseMajorVersion( os_version_text ) ), myMachineName()
{
    const std::string machine = platform::MachineName();
    // Copies at most machine_name_size - 1 bytes into the buffer that myMachineName() zero-filled,
    // so the last byte always stays the terminator. A 200-character name is cut to 127.
    std::strncpy( myMachineName, machine.c_str(), machine_name_size - 1 );
}

VoSystem* VoSystem::getInstance()
{
    return ceng::CSingletonPtr<VoSystem>::GetSingletonPtr();
}

void VoSystem::releaseInstance()
{
    ceng::CSingletonPtr<VoSystem>::Delete();
}

int VoSystem::ParseMajorVersion( const char* text )
{
    // The whole leading number: reading only the first digit would make "10.0" an old system.
    int major = 0;
    // "16.0" gives 1, then 16, and stops at the '.'. The loop runs only while major is below
    // 100000, so major * 10 + 9 stays at most 999999, well inside int.
    for( const char* c = text; c != nullptr && std::isdigit( static_cast<unsigned char>( *c ) ) && major < 100000; ++c )
        major = major * 10 + ( *c - '0' );
    return major;
}

bool VoSystem::IsLowQualityMachine( const char* machine )
{
    return IsListed( machine, low_quality_machines, sizeof( low_quality_machines ) / sizeof( low_quality_machines[ 0 ] ) );
}

bool VoSystem::IsMachineWithoutGameCenter( const char* machine )
{
    return IsListed( machine, machines_without_game_center,
                     sizeof( machines_without_game_center ) / sizeof( machines_without_game_center[ 0 ] ) );
}

bool VoSystem::checkDeviceLowQuority() const
{
    const bool low = IsLowQualityMachine( myMachineName );
    // Printed only when the model is on the list.
    if( low )
        std::printf( "quority changed.\n" );
    return low;
}

bool VoSystem::checkDeviceGameCenter() const
{
    const bool without = IsMachineWithoutGameCenter( myMachineName );
    if( without )
        std::printf( "quority changed.\n" );
    return without;
}

bool VoSystem::checkUnderSDK3() const
{
    // With os_version_text "16.0" the major version is 16, so this is false.
    return myMajorVersion < 4;
}

#ifndef MQ_MQ_AUTORELEASE_H
#define MQ_MQ_AUTORELEASE_H

#include <string>

/// Keeps text in the calling thread's release pool and returns its C string, valid until the
/// pool ends (see makeAutoreleasePool in mq/mq_paths.h). For the device layer's own use.
const char* MqAutoreleaseString( std::string text );

/// How many strings the calling thread's pool holds, so tests can see them freed.
size_t MqAutoreleaseStringCount();

#endif

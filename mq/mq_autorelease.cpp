#include "mq/mq_autorelease.h"

#include <deque>

#include "mq/mq_paths.h"

namespace {

// One pool per thread: the engine thread and the main thread both resolve paths, and a
// release on one must never free a string the other still reads.
struct CMqStringPool
{
    bool open = false;
    std::deque<std::string> strings; // a deque never moves its elements, so c_str() stays put
};

CMqStringPool& ThreadPool()
{
    thread_local CMqStringPool pool;
    return pool;
}

} // namespace

const char* MqAutoreleaseString( std::string text )
{
    std::deque<std::string>& strings = ThreadPool().strings;
    strings.push_back( std::move( text ) );
    return strings.back().c_str();
}

size_t MqAutoreleaseStringCount()
{
    return ThreadPool().strings.size();
}

void makeAutoreleasePool()
{
    ThreadPool().open = true;
}

void releaseAutoreleasePool()
{
    CMqStringPool& pool = ThreadPool();
    if( !pool.open )
        return;
    pool.strings.clear();
    pool.open = false;
}

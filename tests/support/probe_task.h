#ifndef QUILLO_TESTS_SUPPORT_PROBE_TASK_H
#define QUILLO_TESTS_SUPPORT_PROBE_TASK_H

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ceng/tasks/task.h"

namespace testsupport {

/// What probe tasks did, in order ("update A", "stop A", "delete A", ...), process-wide.
inline std::vector<std::string>& TaskEvents()
{
    static std::vector<std::string> events;
    return events;
}

/// A task that records every call the kernel or the task factory makes on it, under its
/// name. Its start result, focus behaviour and an action run inside Update() are settable.
class CProbeTask : public ceng::CTask
{
public:
    CProbeTask() = default;
    explicit CProbeTask( const std::string& name, int priority = 10, unsigned int periodMs = 0 )
    {
        SetName( name );
        SetPriority( priority );
        SetTime( periodMs );
    }
    ~CProbeTask() override { Record( "delete" ); }

    bool Start() override
    {
        Record( "start" );
        return StartResult();
    }
    bool Start( ceng::CParameterList* params ) override
    {
        Record( "start with params" );
        startParams = params;
        return StartResult();
    }
    void Update() override
    {
        Record( "update" );
        // A copy, so the action may replace itself or delete this task.
        const auto action = onUpdate;
        if( action )
            action( *this );
    }
    void Stop() override { Record( "stop" ); }
    void OnSuspend() override { Record( "suspend" ); }
    void OnResume() override { Record( "resume" ); }
    bool Execute( const std::string& line ) override
    {
        Record( "execute " + line );
        return true;
    }
    bool SuspendIfAppLosesFocus() const override { return focusLoser; }

    /// How many calls of the kind ("update", "stop", ...) this task has had.
    int Count( const std::string& kind ) const
    {
        const auto count = myCounts.find( kind );
        return count == myCounts.end() ? 0 : count->second;
    }

    /// The next probe started, of any name, fails its start (for probes the task factory
    /// makes).
    static inline bool failNextStart = false;

    bool startResult = true;
    bool focusLoser = false;
    ceng::CParameterList* startParams = nullptr;
    std::function<void( CProbeTask& )> onUpdate;

private:
    bool StartResult()
    {
        const bool result = startResult && !failNextStart;
        failNextStart = false;
        return result;
    }

    void Record( const std::string& kind )
    {
        ++myCounts[ kind ];
        TaskEvents().push_back( kind + " " + GetName() );
    }

    std::map<std::string, int> myCounts;
};

} // namespace testsupport

#endif

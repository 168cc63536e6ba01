#ifndef QUILLO_WORLD_CSCRIPTEDCOLLISIONS_H
#define QUILLO_WORLD_CSCRIPTEDCOLLISIONS_H

#include <list>
#include <string>

#include "quillo_full/world/icollisionlistener.h"

namespace quillo {

/// A collision listener (type "scripted") that runs console lines when its body meets a
/// removable body with an impact in a given range. Its XML is one "OnCollision" child per
/// entry: attributes "limit_type", "min_impact", "max_impact" (a number, or the name of a
/// script variable such as "rocketImpactThreshold") and "time_out" (ms), and the child
/// "ExecuteScript". The lines count in the level console's calls per step (CLevelConsole).
/// Engine thread only.
class CScriptedCollisions : public ICollisionListener
{
public:
    /// One entry: when it fires and what it runs.
    class CScriptHelper
    {
    public:
        /// How the impact is tested.
        enum LimitType
        {
            limit_always = 0,   ///< every contact
            limit_inside = 1,   ///< minImpact <= impact <= maxImpact
            limit_below = 2,    ///< impact < minImpact
            limit_above = 3     ///< impact > maxImpact; any other number never fires
        };

        /// True when the entry fires for a contact with other (a b2Body) of impact (m/s): not
        /// within timeOutMs of its last firing (application time), other removable when
        /// onlyWithRemoveableBodies, and the impact passing the limit type's test.
        bool CheckForImpact( void* other, float impact, const ceng::math::CVector2<float>& point ) const;
        /// Reads or writes the entry's attributes and script on the cursor's "OnCollision"
        /// element; reading turns the impact texts into the impact limits and checks the
        /// time_out (see refused).
        void Serialize( ceng::CXmlFileSys* fs );

        int limitType = limit_always;
        float minImpact = 0.0f;
        float maxImpact = 0.0f;
        bool onlyWithRemoveableBodies = true;
        std::string minImpactText = "0";
        std::string maxImpactText = "0";
        /// Least application time (ms) between two firings; 0 for none.
        unsigned int timeOutMs = 0;
        /// Application time (ms) of the last firing.
        unsigned int lastFiredMs = 0;
        /// Console line(s) to run.
        std::string script;
        /// Set by reading an entry whose time_out is no whole number of ms from 0 to
        /// script_clock_end_ms (NaN, inf, below 0, a fraction, a word, too large): such an
        /// entry is left out of the listener with a warning.
        bool refused = false;
    };

    ~CScriptedCollisions() override;

    std::string GetType() const override { return "scripted"; }
    /// Every entry, in file order, whose CheckForImpact holds records the application time
    /// and runs its script (ExecuteLine).
    void OnCollision( void* other, float impact, const ceng::math::CVector2<float>& point ) override;
    /// Writes id's decimal text between "[UID]" and "[/UID]" in every entry's script
    /// (ConvertUniqueId); the markers stay, so a later id replaces it again.
    void SetUniqueId( int id ) override;
    /// Writes the type and one "OnCollision" per entry; reading replaces the entries, leaving
    /// out the refused ones.
    void Serialize( ceng::CXmlFileSys* fs ) override;

    /// Deletes every entry.
    void Clear();
    /// Runs line on the application console with its answer dropped; the timed scripts it
    /// queues belong to this listener's body (CScriptedEvents::myTimeoutPhysicsBody).
    void ExecuteLine( const std::string& line );

    std::list<CScriptHelper>& GetScripts() { return myScripts; }

private:
    std::list<CScriptHelper> myScripts;
};

} // namespace quillo

#endif

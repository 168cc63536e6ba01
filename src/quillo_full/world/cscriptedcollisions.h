#ifndef QUILLO_WORLD_CSCRIPTEDCOLLISIONS_H
#define QUILLO_WORLD_CSCRIPTEDCOLLISIONS_H

#include <cstddef>
#include <string>
#include <vector>

#include "quillo_full/world/icollisionlistener.h"

namespace quillo {

/// Most "OnCollision" entries one listener reads: the game's listeners have one each. The
/// rest are left out with one warning.
constexpr size_t max_listener_entries = 64;

/// A collision listener (type "scripted") that runs console lines when its body meets a
/// removable body with an impact in a given range. Its XML is one "OnCollision" child per
/// entry: attributes "limit_type", "min_impact", "max_impact" (a number, or the name of a
/// script variable such as "rocketImpactThreshold") and "time_out" (ms), and the child
/// "ExecuteScript". A contact looks up the entries whose impact test can pass instead of
/// walking them all; each entry it looks at counts in the level console's step as a record
/// (CLevelConsole::ChargeStepRecords), the lines it runs as any level line, and nothing runs
/// once the level's lines have stopped. Engine thread only.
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
        /// CheckForImpact with the application time nowMs (ms) given.
        bool CheckAt( void* other, float impact, unsigned int nowMs ) const;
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
    /// and runs its script (ExecuteLine), until the level's lines stop.
    void OnCollision( void* other, float impact, const ceng::math::CVector2<float>& point ) override;
    /// Writes id's decimal text between "[UID]" and "[/UID]" in every entry's script
    /// (ConvertUniqueId); the markers stay, so a later id replaces it again.
    void SetUniqueId( int id ) override;
    /// Writes the type and one "OnCollision" per entry; reading replaces the entries with the
    /// first max_listener_entries (one warning for the rest), leaving out the refused ones.
    void Serialize( ceng::CXmlFileSys* fs ) override;

    /// Deletes every entry.
    void Clear();
    /// Runs line on the application console with its answer dropped; the timed scripts it
    /// queues belong to this listener's body (CScriptedEvents::myTimeoutPhysicsBody).
    void ExecuteLine( const std::string& line );

    const std::vector<CScriptHelper>& GetScripts() const { return myScripts; }

private:
    // The entries that can fire, as positions in myScripts, by the test their limit type
    // makes: an impact then finds its entries by binary search. Entries that can never fire
    // (an unknown limit type, a NaN limit) are in none.
    struct CImpactIndex
    {
        // An entry (its position in myScripts) and its impact limits (m/s).
        struct CLimits
        {
            float min;
            float max;
            size_t entry;
        };

        // Appends to found the entries whose impact test may pass for impact (m/s) and
        // answers how many entries it looked at.
        size_t Find( float impact, std::vector<size_t>& found ) const;

        std::vector<size_t> always;
        // By min ascending: those past the impact fire.
        std::vector<CLimits> below;
        // By max ascending: those short of the impact fire.
        std::vector<CLimits> above;
        // By min ascending: those up to the impact are looked at, their max then tested.
        std::vector<CLimits> inside;
    };

    // Makes the indices anew from the entries.
    void IndexEntries();
    // Fires the entries found (positions in myScripts) whose test holds (CheckAt), in file
    // order, until the level's lines stop.
    void Fire( std::vector<size_t>& found, void* other, float impact );

    std::vector<CScriptHelper> myScripts;
    // Entries that fire for any other body, and those that fire only for removable ones.
    CImpactIndex myForAnyBody;
    CImpactIndex myForRemovable;
    // The entries a contact found, kept for its room.
    std::vector<size_t> myFound;
};

} // namespace quillo

#endif

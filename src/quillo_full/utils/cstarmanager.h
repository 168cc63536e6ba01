#ifndef QUILLO_FULL_UTILS_CSTARMANAGER_H
#define QUILLO_FULL_UTILS_CSTARMANAGER_H

#include <cstddef>
#include <map>
#include <set>
#include <string>

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

/// The most stars a level holds: a load keeps the first stars_per_level of its file and no
/// more (quillo::CCollectablesSerializer), so the star numbers the player's progress keeps are
/// 0 to stars_per_level - 1, and a level counts at most that many towards the star total.
constexpr int stars_per_level = 5;

/// The stars the player has collected, by level and star number. The level list owns it and
/// saves it inside the player's level list file; the map and the star displays read it
/// through the level list singleton. A star's key is the level's file name in lower case,
/// "_s" and the star's number ("level05.xml_s3"), so file names that differ only in case
/// share their stars.
class CStarManager
{
public:
    /// One "StarData" element while reading or writing: the key and its flag.
    struct SerializerHelper
    {
        std::string id;
        bool value = false;

        /// Reads or writes the attributes "id" and "value"; a missing one keeps its default.
        void Serialize( ceng::CXmlFileSys* filesys );
    };

    /// The key of star n of the level whose file name is level.
    std::string GetAsString( const std::string& level, int n ) const;

    /// Marks star n of the level collected (inserting its key when absent).
    void SetCollected( const std::string& level, int n );
    /// Whether star n of the level is collected; false for a star never seen.
    bool IsCollected( const std::string& level, int n ) const;

    /// The number of collected stars, over all levels.
    int GetStarCount() const;

    /// Forgets every star (a new game).
    void Clear();
    /// Forgets every star whose key is not among keys (stars of levels the game does not
    /// have). Returns how many were forgotten.
    size_t KeepOnly( const std::set<std::string>& keys );

    /// Writes one "StarData" element per key, in key order, or reads them back: the map is
    /// emptied first, and of two elements with the same id the first one read stays.
    void Serialize( ceng::CXmlFileSys* filesys );

private:
    // Ordered by byte-wise comparison of the keys, which is also the order they are saved in.
    std::map<std::string, bool> myStars;
};

} // namespace quillo

#endif

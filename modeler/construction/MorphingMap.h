#ifndef FACETRON_CONSTRUCTION_MORPHINGMAP_H
#define FACETRON_CONSTRUCTION_MORPHINGMAP_H

#include <vector>

namespace Facetron {

class Body;
class Darray;

// How the vertices of one profile are joined to those of the next by the side edges of a
// skin: entries (from, to, flags), from a vertex index of the first profile to one of the
// second, the index k meaning the start vertex of the k-th edge of the profile face's loop
// from its head. Flags: bit 0 makes the entry's side edge approximating; bit 1 the first
// profile's edges from this entry's vertex to the next entry's. The empty map is the identity.
class MorphingMap {
public:
    static const MorphingMap kNull;

    MorphingMap() = default;

    // Removes all entries.
    void init() { entries_.clear(); }
    // Appends an entry. Throws eNegativeIndexInMorphingMap.
    void add(int from, int to, int flags);
    // Inserts an entry before position index (appends past the end). Same check as add.
    void addAt(int index, int from, int to, int flags);
    // Removes the entry at index; nothing for an index out of range.
    void del(int index);
    // An index out of range gives 0, 0, 0.
    void get(int index, int& from, int& to, int& flags) const;
    int length() const { return static_cast<int>(entries_.size()); }
    bool isNull() const { return entries_.empty(); }
    // Every entry i is (i, i, any flags); true for the empty map.
    bool isIdentity() const;
    // "MorphingMap:" and a line " %2d --> %2d,   %d" per entry, to standard output.
    void print() const;

private:
    struct Entry {
        int from, to, flags;
    };
    std::vector<Entry> entries_;
};

// Whether map can join profiles of count1 and count2 vertices: the indices go round each
// profile once in loop order, and between consecutive entries either one side advances (a fan)
// or both by the same number of vertices (a band). Throws eFaceMustHaveAtLeastThreeEdges,
// eProfileFacesMustHaveTheSameNumberOfEdges (empty map, different counts), eBadMorphingMap.
void checkMorphingMap(const MorphingMap& map, int count1, int count2);

// result[k] = the edge of secondProfile's loop that vertex k of the first profile is joined
// to. Throws eBadInput (empty map, counts differ) and eBadMorphingMap (a vertex left out).
void makeIndexToEdgeMap(int count1, const Body& secondProfile, const MorphingMap& map,
                        Darray& result);

// Splits the morph from firstProfile to secondProfile into three: middle gets one vertex per
// side edge of that skin, at its first-profile end; map1 joins firstProfile to middle,
// mapMiddle middle to itself and map2 middle to secondProfile, so the change of shape can be
// spread over a sequence of copies of middle. Throws the errors of checkProfile and
// checkMorphingMap.
void splitMorphingMap(const Body& firstProfile, const Body& secondProfile, const MorphingMap& map,
                      Body& middle, MorphingMap& mapMiddle, MorphingMap& map1, MorphingMap& map2);

}  // namespace Facetron

#endif

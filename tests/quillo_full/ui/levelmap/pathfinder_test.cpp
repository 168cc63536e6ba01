/*
 * Tests the level-map path search. Each case builds a graph from a string of node kinds and an
 * edge list using the graph fixture, then runs FindPath from a start to a target. The returned
 * path leaves out the start node and ends at the target. Other tests read the closed list after a
 * search to check the order in which nodes were expanded. ProcessNode is called step by step to
 * see which neighbours it opens. IsConnectedToCompleted is checked on its own against two-node
 * graphs.
 */
#include "quillo_full/ui/levelmap/pathfinder.h"

#include <gtest/gtest.h>

#include <vector>

#include "quillo_full/ui/levelmap/graph_fixture.h"

namespace {

using quillo::PathFinder;
using testsupport::Graph;
using testsupport::Line;
typedef std::vector<int> Path;

// Copies the node ids from the closed list in their stored order, so a test can compare the
// expansion order as plain ints.
std::vector<int> ClosedNodes( const PathFinder& finder )
{
    std::vector<int> nodes;
    for( const quillo::PathHelper& entry : finder.GetClosedList() )
        nodes.push_back( entry.node );
    return nodes;
}

TEST( PathFinder, SearchTable )
{
    struct Case
    {
        // One character per node, indexed by position; the case texts read 'c' as completed, 'u'
        // as uncompleted, 'S' as sea and 'L' as landing.
        const char* kinds;
        std::vector<std::pair<int, int> > edges;
        int start;
        int target;
        // The nodes after the start up to and including the target; empty means no path is
        // expected.
        Path path;
        const char* why;
    };
    // In the last case node 0 has neighbours 1 and 2, and 2 is the closer index to 3, so it is
    // expanded first; 2 leads to 4 and 4 to 3, giving 2, 4, 3 (three steps) rather than the two
    // steps of 0 - 1 - 3. In the "no node" case the edges { 0, 7 } and { -1, 1 } name nodes
    // outside the two-node list.
    const Case cases[] = {
        { "cc", Line( 2 ), 0, 1, { 1 }, "a completed neighbour: one node" },
        { "cu", Line( 2 ), 0, 1, { 1 }, "an uncompleted neighbour of a completed node" },
        { "cuu", Line( 3 ), 0, 2, {}, "the target's neighbours are all uncompleted: no path" },
        { "cucc", Line( 4 ), 0, 3, {}, "no way through an uncompleted node" },
        { "cccu", Line( 4 ), 0, 3, { 1, 2, 3 }, "over completed nodes onto the target" },
        { "cccc", Line( 4 ), 3, 0, { 2, 1, 0 }, "backwards along the line" },
        { "Su", Line( 2 ), 0, 1, {}, "a sea node is never a completed neighbour" },
        { "cc", { { 0, 7 }, { -1, 1 }, { 0, 1 } }, 0, 1, { 1 }, "edges naming no node are skipped" },
        { "cc", Line( 2 ), 0, 0, {}, "the ball's own node" },
        { "cc", Line( 2 ), 0, 5, {}, "a target outside the list" },
        { "cc", Line( 2 ), -1, 1, {}, "no start node" },
        { "ccccc", { { 0, 1 }, { 1, 3 }, { 0, 2 }, { 2, 4 }, { 4, 3 } }, 0, 3, { 2, 4, 3 },
          "the closest index first, not the shortest way (0 - 1 - 3)" },
    };
    // Each case gets a fresh graph and finder, so no open or closed entries carry over from the
    // previous case.
    for( const Case& c : cases )
    {
        const testsupport::CGraph graph = Graph( c.kinds, c.edges );
        PathFinder finder( graph.nodes, graph.edges );
        EXPECT_EQ( finder.FindPath( c.start, c.target ), c.path ) << c.why;
    }
}

TEST( PathFinder, ALineIsSearchedInAscendingOrder )
{
    const testsupport::CGraph graph = Graph( "cccccccccc", Line( 10 ) );
    PathFinder finder( graph.nodes, graph.edges );
    EXPECT_EQ( finder.FindPath( 0, 9 ), ( Path{ 1, 2, 3, 4, 5, 6, 7, 8, 9 } ) );
    // The target 9 is reached without being expanded, so it never appears on the closed list; 0 to
    // 8 appear in ascending order.
    EXPECT_EQ( ClosedNodes( finder ), ( std::vector<int>{ 0, 1, 2, 3, 4, 5, 6, 7, 8 } ) );
}

TEST( PathFinder, ADeadEndCloserToTheTargetIsTriedFirstThenLeft )
{
    // 0 leads to 4 (closer to 5, but a dead end) and to 1, from which 1 - 2 - 3 - 5 goes on.
    const testsupport::CGraph graph = Graph( "cccccu", { { 0, 4 }, { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 5 } } );
    PathFinder finder( graph.nodes, graph.edges );
    EXPECT_EQ( finder.FindPath( 0, 5 ), ( Path{ 1, 2, 3, 5 } ) );
    // Node 4 is closed right after 0 and yields nothing, then the search goes on from 1; the
    // target 5 is not closed.
    EXPECT_EQ( ClosedNodes( finder ), ( std::vector<int>{ 0, 4, 1, 2, 3 } ) );
}

TEST( PathFinder, ProcessNodeOpensTheAcceptedNeighboursInEdgeOrder )
{
    // From 1: 0 is closed already, 2 completed, 3 uncompleted (not the target), 4 the
    // uncompleted target with a completed neighbour.
    const testsupport::CGraph graph = Graph( "cccuu", { { 1, 0 }, { 1, 3 }, { 4, 1 }, { 2, 1 } } );
    PathFinder finder( graph.nodes, graph.edges );
    // Called by hand: 0 has no previous node (-1), then 1 is processed with 0 as its previous
    // node, with 4 as the target both times. Edge { 1, 0 } is skipped because 0 is already closed.
    // Edge { 1, 3 } is refused because 3 is uncompleted and not the target. Edges { 4, 1 } and {
    // 2, 1 } are accepted in that order, and either end of an edge may name the node.
    finder.ProcessNode( 0, -1, 4 );
    finder.ProcessNode( 1, 0, 4 );
    std::vector<std::pair<int, int> > open;
    for( const quillo::PathHelper& entry : finder.GetOpenList() )
        open.emplace_back( entry.node, entry.previous );
    // Entry { 1, 0 } from the first call stays on the open list even though 1 has since been
    // closed.
    EXPECT_EQ( open, ( std::vector<std::pair<int, int> >{ { 1, 0 }, { 4, 1 }, { 2, 1 } } ) );
    EXPECT_EQ( ClosedNodes( finder ), ( std::vector<int>{ 0, 1 } ) );
}

TEST( PathFinder, CompletedNeighbourTable )
{
    struct Case
    {
        const char* kinds;
        int island;
        std::vector<std::pair<int, int> > edges;
        bool connected;
        const char* why;
    };
    const Case cases[] = {
        { "uc", 2, Line( 2 ), true, "a completed level node" },
        { "uu", 2, Line( 2 ), false, "an uncompleted one" },
        { "uS", 2, Line( 2 ), false, "a sea node never counts" },
        { "uL", 2, Line( 2 ), true, "a landing node counts" },
        { "uL", 1, Line( 2 ), false, "except on island 1" },
        { "uc", 2, { { 0, 9 } }, false, "an edge naming no node" },
    };
    for( const Case& c : cases )
    {
        testsupport::CGraph graph = Graph( c.kinds, c.edges );
        // Only node 1, the neighbour under test, gets the case's island; the question is always
        // asked about node 0.
        graph.nodes[ 1 ].island_id = c.island;
        EXPECT_EQ( quillo::IsConnectedToCompleted( 0, graph.nodes, graph.edges ), c.connected ) << c.why;
    }
}

} // namespace

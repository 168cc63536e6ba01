/*
 * Exercises the registry that finds objects by id and builds callable slots from a class's
 * registered handler names, and the saving and loading of signals through XML. A test class
 * registered at static initialisation supplies the handler; each scenario builds live objects,
 * fetches or builds slots, fires them and checks which object's flag rose. Slots handed out by
 * GetSlot belong to the scenario, which deletes them. The save scenario destroys its object and
 * signal before it reads back and loads the file. The two int functions each turn one scenario
 * into a verdict.
 */
#include "ceng/tester/scenarios/cssobject_scenarios.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "ceng/tester/scenarios/scenariocheck.h"
#include "ceng/utils/signalslot/cssobject.h"
#include "ceng/utils/xml/cxmlfile.h"

namespace ceng {
namespace test {

namespace {

// A receiver found by its id; its handler raises a flag.
class CCSSObjectTester : public CCSSObject<CCSSObjectTester>
{
public:
    // The id is fixed at construction; the registry finds the object only by what CssGetId
    // returns.
    explicit CCSSObjectTester( const std::string& id ) : myId( id ) {}

    std::string CssGetId() const override { return myId; }
    // Sets the flag that the scenarios read to tell which object a slot reached.
    void TestSlot() { myCalled = true; }

    std::string myId;
    bool myCalled = false;
};

// Registers TestSlot under the class name at static initialisation, before any scenario runs, so
// that GetSlot can build slots for any live object of the class.
const css::CCSSSlotRegisterer<CCSSObjectTester> theTestSlot( "CCSSObjectTester", "TestSlot",
                                                             &CCSSObjectTester::TestSlot );

typedef std::pair<std::string, std::string> Name;

// Records a failure naming both pairs, so a wrong object id and a wrong handler name can be told
// apart.
void ExpectName( CScenarioCheck& check, const Name& actual, const Name& expected, const std::string& what )
{
    check.Expect( actual == expected, what + ": (" + actual.first + ", " + actual.second + "), expected (" +
                                          expected.first + ", " + expected.second + ")" );
}

} // namespace

std::string CssSlotsByIdScenario()
{
    CScenarioCheck check;
    CCSSObjectTester first( "test1" );
    CCSSObjectTester second( "test2" );
    check.Expect( ICCSSObject::GetCCSSObject( "test2" ) == &second, "object test2 not found by its id" );

    CSlot* firstSlot = ICCSSObject::GetSlot( "test1", "TestSlot" );
    CSlot* secondSlot = ICCSSObject::GetSlot( "test2", "TestSlot" );
    check.Expect( firstSlot != nullptr && secondSlot != nullptr, "no slot for a registered handler" );
    check.Expect( ICCSSObject::GetSlot( "nobody", "TestSlot" ) == nullptr, "a slot for an id nobody has" );
    check.Expect( ICCSSObject::GetSlot( "test1", "NoSuchSlot" ) == nullptr, "a slot for an unregistered handler" );
    // Firing a null slot cannot work, so the scenario stops here; deleting a null pointer does
    // nothing, so both deletes hold whichever slot is missing.
    if( firstSlot == nullptr || secondSlot == nullptr )
    {
        delete firstSlot;
        delete secondSlot;
        return check.Result();
    }

    ( *firstSlot )();
    // Firing the first slot before the second shows that each slot is bound to its own object:
    // test2's flag must still be down at this point.
    check.Expect( first.myCalled && !second.myCalled, "the slot of test1 did not call test1 alone" );
    ( *secondSlot )();
    check.Expect( second.myCalled, "the slot of test2 did not call test2" );

    ExpectName( check, ICCSSObject::GetObjectName( firstSlot ), Name( "test1", "TestSlot" ), "name of test1's slot" );
    ExpectName( check, ICCSSObject::GetObjectName( secondSlot ), Name( "test2", "TestSlot" ), "name of test2's slot" );
    check.Expect( !firstSlot->IsSerializable(), "a slot copied from the first prototype is serialisable" );
    check.Expect( first.myIncomingSignals.GetSlots().size() == 1, "the fetched slot is not recorded in its object" );

    // Built directly from an object and a member pointer rather than copied from the registered
    // prototype; it stays alive to the end of the scenario.
    CSlot direct( &first, &CCSSObjectTester::TestSlot );
    check.Expect( direct.IsSerializable(), "a slot built after registration is not serialisable" );
    ExpectName( check, ICCSSObject::GetObjectName( &direct ), Name( "test1", "TestSlot" ), "name of a direct slot" );
    CSlot prototype( nullptr, &CCSSObjectTester::TestSlot );
    ExpectName( check, ICCSSObject::GetObjectName( &prototype ), Name( "CCSSObjectTester", "TestSlot" ),
                "name of a slot without a receiver" );

    delete firstSlot;
    delete secondSlot;
    // The one slot left in test1's record is the direct slot, which is still alive; test2 had only
    // the fetched one.
    check.Expect( first.myIncomingSignals.GetSlots().size() == 1 && second.myIncomingSignals.GetSlots().empty(),
                  "deleted slots left in their objects' records" );
    return check.Result();
}

std::string CssSerializeScenario()
{
    CScenarioCheck check;
    const std::string file = "temp/signal_test.xml";
    {
        CCSSObjectTester object( "test1" );
        CSignal signal;
        signal.Connect( new CSlot( &object, &CCSSObjectTester::TestSlot ) );
        XmlSaveToFile( signal, file, "rootelement" );
    }

    std::ifstream saved( XmlSavePath( file ) );
    std::ostringstream text;
    text << saved.rdbuf();
    check.ExpectEqual( text.str(),
                       std::string( "<rootelement>\n<Slot function=\"TestSlot\" target=\"test1\" >\n</Slot>\n"
                                    "</rootelement>\n" ),
                       "saved signal" );

    // Created before loading, because loading has to find the saved target id among live objects.
    CCSSObjectTester renewed( "test1" );
    CSignal loaded;
    XmlLoadFromFile( loaded, file, "rootelement" );
    check.ExpectEqual( loaded.GetSlots().size(), size_t( 1 ), "connections loaded" );
    loaded();
    check.Expect( renewed.myCalled, "the loaded signal did not reach the new object test1" );
    return check.Result();
}

int CSSObjectTest()
{
    return ScenarioVerdict( { CssSlotsByIdScenario() } );
}

int CSSObjectSerializeTest()
{
    return ScenarioVerdict( { CssSerializeScenario() } );
}

} // namespace test
} // namespace ceng

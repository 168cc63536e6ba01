/*
 * Tests the registry that finds objects by id and handlers by registered name, so slots can be
 * fetched by name, named back, and saved to and loaded from XML. CWidget registers two handler
 * names when the program starts, and "Twice" is bound first to Click and then to Other.
 * CPlainReceiver registers nothing and stands for receivers the registry cannot name. Tests build
 * widgets, fetch or build slots, and then check the name pairs, the saved XML text and the slots a
 * load adds. Slots returned by GetSlot are heap objects that the test either deletes itself or
 * passes to Connect.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ceng/tester/scenarios/cssobject_scenarios.h"
#include "ceng/utils/signalslot/cssobject.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "support/temp_folder.h"

using ceng::CSignal;
using ceng::CSlot;
using ceng::ICCSSObject;
using Name = std::pair<std::string, std::string>;

namespace {

// A registering class with handlers "Click" and, registered twice, "Twice".
class CWidget : public ceng::CCSSObject<CWidget>
{
public:
    // The id given here is what CssGetId returns and what GetSlot and GetCCSSObject look objects
    // up by; an empty id is used later for a widget whose slots the saver leaves out.
    explicit CWidget( const std::string& id ) : myId( id ) {}
    std::string CssGetId() const override { return myId; }

    // Click and Other append distinct words to myCalls, so a test can tell which handler a fetched
    // or loaded slot reached.
    void Click() { myCalls += "click "; }
    void Other() { myCalls += "other "; }
    // No registerer names this handler, so slots bound to it have no handler name and are never
    // written.
    void NotRegistered() {}

    std::string myId;
    std::string myCalls;
};

// Registering fills the CSSObject<CWidget> record with the class name and marks it registered
// before any test runs.
const ceng::css::CCSSSlotRegisterer<CWidget> theClick( "CWidget", "Click", &CWidget::Click );
const ceng::css::CCSSSlotRegisterer<CWidget> theFirstTwice( "CWidget", "Twice", &CWidget::Click );
// Namespace-scope objects in one file are initialised in order of definition, so this runs after
// theFirstTwice and "Twice" ends up calling Other.
const ceng::css::CCSSSlotRegisterer<CWidget> theSecondTwice( "CWidget", "Twice", &CWidget::Other );

// A receiver class that registers nothing.
class CPlainReceiver
{
public:
    void Handler() {}
    // Slots built on this receiver record themselves in this member, as the signal/slot tests
    // check.
    ceng::CMyIncomingSignals myIncomingSignals;
};

// Writes the signal as an XML element named "Signal" into a string, so a test can compare the
// exact text produced.
std::string Saved( CSignal& signal )
{
    std::string text;
    ceng::XmlSaveToMemory( signal, text, "Signal" );
    return text;
}

TEST( CssObject, SlotsFetchedByIdReachOnlyTheirObjectAndNameItBack )
{
    EXPECT_EQ( ceng::test::CssSlotsByIdScenario(), "" );
}

TEST( CssObject, SignalSavedToAFileReconnectsToANewObjectOfTheSameId )
{
    testsupport::CTempFolder documents;
    // Points QUILLO_DOCUMENTS at a fresh temporary folder for the scenario's duration, so what it
    // saves does not land in a real documents folder.
    testsupport::CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    EXPECT_EQ( ceng::test::CssSerializeScenario(), "" );
}

TEST( CssObject, RegistrationFillsTheClassRecord )
{
    // There is one record per class, shared by every CWidget.
    const auto* record = ceng::css::CSSObject<CWidget>::GetSingletonPtr();
    EXPECT_EQ( record->myName, "CWidget" );
    EXPECT_TRUE( record->myRegistered );
    CWidget widget( "w" );
    EXPECT_EQ( widget.CssGetObjectName(), "CWidget" );
}

TEST( CssObject, LaterRegistrationOfAHandlerNameWins )
{
    CWidget widget( "w" );
    // GetSlot returns a new slot bound to the widget whose id is "w"; the test owns it and deletes
    // it below.
    CSlot* slot = ICCSSObject::GetSlot( "w", "Twice" );
    ASSERT_NE( slot, nullptr );
    ( *slot )();
    EXPECT_EQ( widget.myCalls, "other " );
    // GetObjectName maps a slot back to the pair (receiver id, handler name).
    EXPECT_EQ( ICCSSObject::GetObjectName( slot ), Name( "w", "Twice" ) );
    delete slot;
}

TEST( CssObject, UnknownIdsAndHandlersGiveNoSlotAndNoName )
{
    CWidget widget( "w" );
    EXPECT_EQ( ICCSSObject::GetSlot( "nobody", "Click" ), nullptr );
    EXPECT_EQ( ICCSSObject::GetSlot( "w", "NotRegistered" ), nullptr );

    // A slot built directly on a handler that was never registered.
    CSlot unregistered( &widget, &CWidget::NotRegistered );
    CPlainReceiver plain;
    CSlot plainSlot( &plain, &CPlainReceiver::Handler );
    CSlot empty( static_cast<const CSlot*>( nullptr ) );
    // Each of these four cases gives the empty pair: an unregistered handler, a class that
    // registers nothing, a copy of a null slot, and a null pointer.
    EXPECT_EQ( ICCSSObject::GetObjectName( &unregistered ), Name() );
    EXPECT_EQ( ICCSSObject::GetObjectName( &plainSlot ), Name() );
    EXPECT_EQ( ICCSSObject::GetObjectName( &empty ), Name() );
    EXPECT_EQ( ICCSSObject::GetObjectName( nullptr ), Name() );
}

TEST( CssObject, TheOlderOfTwoObjectsWithOneIdIsFound )
{
    CWidget older( "same" );
    CWidget newer( "same" );
    // When two live objects share an id, the lookup returns the one constructed first; an id that
    // no object has gives null.
    EXPECT_EQ( ICCSSObject::GetCCSSObject( "same" ), &older );
    EXPECT_EQ( ICCSSObject::GetCCSSObject( "other" ), nullptr );
}

TEST( SignalSerialize, WritesOnlySerialisableSlotsOfRegisteredHandlersAndNamedReceivers )
{
    CWidget named( "w1" );
    // An object with an empty id, whose slots the saver leaves out.
    CWidget unnamed( "" );
    CPlainReceiver plain;
    CSignal signal;
    signal.Connect( ICCSSObject::GetSlot( "w1", "Click" ) ); // a copy of the class's first prototype
    signal.Connect( new CSlot( &named, &CWidget::Click ) );
    signal.Connect( new CSlot( &named, &CWidget::NotRegistered ) );
    signal.Connect( new CSlot( &unnamed, &CWidget::Click ) );
    signal.Connect( new CSlot( &plain, &CPlainReceiver::Handler ) );
    signal.Connect( ICCSSObject::GetSlot( "w1", "Twice" ) );

    // Only the two slots fetched through GetSlot are written, in connection order, each with its
    // handler name and target id; the four slots built with new are left out.
    EXPECT_EQ( Saved( signal ), "<Signal>\n"
                                "<Slot function=\"Click\" target=\"w1\" >\n</Slot>\n"
                                "<Slot function=\"Twice\" target=\"w1\" >\n</Slot>\n"
                                "</Signal>\n" );
}

TEST( SignalSerialize, ReadingSkipsWhatItCannotResolveAndAppendsTheRest )
{
    CWidget widget( "w" );
    CSignal signal;
    signal.Connect( new CSlot( &widget, &CWidget::Other ) );
    // Of these elements only the last one resolves: the element with the wrong name, the one
    // missing a target, the one missing a function, the unknown id and the unregistered handler
    // are all skipped.
    const std::string text = "<Signal>\n"
                             "<Other target=\"w\" function=\"Click\" >\n</Other>\n"
                             "<Slot target=\"w\" >\n</Slot>\n"
                             "<Slot function=\"Click\" >\n</Slot>\n"
                             "<Slot function=\"Click\" target=\"nobody\" >\n</Slot>\n"
                             "<Slot function=\"Missing\" target=\"w\" >\n</Slot>\n"
                             "<Slot function=\"Click\" target=\"w\" >\n</Slot>\n"
                             "</Signal>\n";

    // Loading adds to the existing connection instead of replacing it.
    ceng::XmlLoadFromMemory( signal, text, "Signal" );
    ASSERT_EQ( signal.GetSlots().size(), 2u ) << "one connection kept, one added";
    ceng::XmlLoadFromMemory( signal, text, "Signal" );
    EXPECT_EQ( signal.GetSlots().size(), 3u ) << "loading again adds the connection again";
    // Firing runs the kept Other connection first, then the two Click slots added by the two
    // loads, which gives "other click click ".
    signal();
    EXPECT_EQ( widget.myCalls, "other click click " );
}

TEST( SignalSerialize, NothingToReadOrWriteLeavesTheSignalAlone )
{
    CWidget widget( "w" );
    CSignal signal;
    signal.Connect( new CSlot( &widget, &CWidget::Click ) );
    // A null node, a null conversion target and text that is not XML each leave the single
    // existing connection in place.
    signal.Serialize( nullptr );
    ceng::XmlConvertTo( nullptr, signal );
    ceng::XmlLoadFromMemory( signal, "not xml", "Signal" );
    EXPECT_EQ( signal.GetSlots().size(), 1u );
}

} // namespace

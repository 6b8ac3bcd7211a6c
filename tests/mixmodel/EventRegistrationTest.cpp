// Every creator and export key registered so far must survive the link: the registrations live in
// a static library, where an unreferenced object file would be dropped with them.
#include "mixmodel/archive/AudioClipArchiveIdentity.h"
#include "mixmodel/archive/AutomationArchiveIdentity.h"
#include "mixmodel/archive/EventArchiveIdentity.h"
#include "mixmodel/archive/ToolArchiveIdentity.h"
#include "mixmodel/archive/TransitionArchiveIdentity.h"
#include "mixmodel/events/XMLConstructorFactory.h"
#include "tests/support/ArchiveKinds.h"

#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/nvp.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace
{
// A name the factory is asked for and the class it must build. The two can differ: "Track" gives
// an AudioClip, "Transition" a TransitionAudioProcess, and "positionedEvent" starts with a small
// letter.
struct CreatorCase
{
    const char* typeName;
    std::type_index createdClass;
};

// The table is a function-local static, built on the first call and shared by later ones, so it
// does not depend on the order in which static objects of other object files are set up.
const std::vector<CreatorCase>& registeredCreators()
{
    static const std::vector<CreatorCase> creators{
        {"MarkerPositionedEvent", typeid(MarkerPositionedEvent)},
        {"CuePositionedEvent", typeid(CuePositionedEvent)},
        {"positionedEvent", typeid(PositionedEvent)},
        {"LoopAudioProcess", typeid(LoopAudioProcess)},
        {"ReversalAudioProcess", typeid(ReversalAudioProcess)},
        {"Transition", typeid(TransitionAudioProcess)},
        {"AutomatedAudioProcess", typeid(AutomatedAudioProcess)},
        {"Track", typeid(AudioClip)},
    };
    return creators;
}

// An export key and a function that builds an event of the matching class. The caller owns the
// object that make returns.
struct ExportCase
{
    const char* exportKey;
    std::function<PositionedEvent*()> make;
};

const std::vector<ExportCase>& exportedEvents()
{
    // IgnoreAudioProcess belongs here although the factory has no creator for it: export keys and
    // creators are separate registrations, and a class may have just one of them.
    static const std::vector<ExportCase> exported{
        {archiving::schema::markerPositionedEvent.exportKey, [] { return new MarkerPositionedEvent(true); }},
        {archiving::schema::cuePositionedEvent.exportKey, [] { return new CuePositionedEvent(false); }},
        {archiving::schema::loopAudioProcess.exportKey, [] { return new LoopAudioProcess(); }},
        {archiving::schema::ignoreAudioProcess.exportKey, [] { return new IgnoreAudioProcess(); }},
        {archiving::schema::reversalAudioProcess.exportKey, [] { return new ReversalAudioProcess(); }},
        {archiving::schema::transitionAudioProcess.exportKey, [] { return new TransitionAudioProcess(); }},
        {archiving::schema::automatedAudioProcess.exportKey, [] { return new AutomatedAudioProcess(); }},
        {archiving::schema::audioClip.exportKey, [] { return new AudioClip(); }},
    };
    return exported;
}
} // namespace

TEST(EventRegistration, FactoryCreatesEveryRegisteredNameAsItsOwnClass)
{
    for (const auto& c : registeredCreators())
    {
        SCOPED_TRACE(c.typeName);
        const std::unique_ptr<XMLConstructorInterface> created(XMLConstructorFactory::getInstance().create(c.typeName));
        // An assertion, because the lines below dereference the pointer. It ends the whole test,
        // so names after a missing one are not tried.
        ASSERT_NE(created, nullptr);
        // typeid of the dereferenced pointer gives the dynamic class, so a creator that built a
        // base class or a sibling would be caught.
        EXPECT_EQ(std::type_index(typeid(*created)), c.createdClass);
        EXPECT_EQ(created->getTypeName(), c.typeName);
    }
    const std::unique_ptr<XMLConstructorInterface> plain(XMLConstructorFactory::getInstance().create("positionedEvent"));
    // The reference cast throws std::bad_cast if the created object is not a PositionedEvent,
    // which also fails the test.
    EXPECT_TRUE(dynamic_cast<PositionedEvent&>(*plain).isSizeLimited());
}

TEST(EventRegistration, FactoryHasNoCreatorForTheIgnoreToolOrUnknownNames)
{
    for (const char* name : {"IgnoreAudioProcess", "Unknown", ""})
        EXPECT_EQ(XMLConstructorFactory::getInstance().create(name), nullptr) << name;
}

template <class Kind>
class ExportedEventTest : public ::testing::Test
{
};
using ArchiveKinds = ::testing::Types<NarrowXmlKind, WideXmlKind, BinaryKind>;
TYPED_TEST_SUITE(ExportedEventTest, ArchiveKinds);

TYPED_TEST(ExportedEventTest, EventSavedThroughTheBasePointerComesBackAsItsOwnClass)
{
    for (const auto& c : exportedEvents())
    {
        SCOPED_TRACE(c.exportKey);
        // Looks the key up in Boost's table of registered types. A registration dropped by the
        // linker is reported here under its key, before the archive steps run into it.
        EXPECT_NE(boost::serialization::extended_type_info::find(c.exportKey), nullptr);

        const std::unique_ptr<PositionedEvent> original(c.make());
        // Gives the comparison at the end a value that was set after construction.
        original->setLength(480.0);
        typename TypeParam::Stream stream;
        {
            auto writer = TypeParam::openWriter(stream, 0);
            // The static type has to be the base class: Boost then stores the export key of the
            // real class and picks the class to build from it on loading. It must also be a named
            // variable, since make_nvp takes its value by non-const reference.
            PositionedEvent* saved = original.get();
            writer << boost::serialization::make_nvp("Event", saved);
        }
        PositionedEvent* loaded = nullptr;
        {
            auto reader = TypeParam::openReader(stream, 0);
            reader >> boost::serialization::make_nvp("Event", loaded);
        }
        // Loading through a pointer makes Boost allocate the object, and the caller has to delete
        // it.
        const std::unique_ptr<PositionedEvent> owned(loaded);
        ASSERT_NE(owned, nullptr);
        EXPECT_EQ(std::type_index(typeid(*owned)), std::type_index(typeid(*original)));
        EXPECT_TRUE(owned->isEqual(*original));
    }
}

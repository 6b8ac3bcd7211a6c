/*
 * A compile-time table of what archives store about classes, with nothing to run. Entries are
 * inline constants, so every including file shares one definition and the registration macros can
 * use the values as constant expressions. The array at the end copies the entries, so a new class
 * has to be added both as an entry and there.
 */
#pragma once

#include <array>

// The stored identity of every serialized class: the export key under which objects held through a
// base-class pointer are stored (nullptr when the class is never stored that way) and the version
// its writer writes. A class registers both from here:
//     BOOST_CLASS_VERSION(AudioClip, archiving::schema::audioClip.version)
//     BOOST_CLASS_EXPORT_KEY2(AudioClip, archiving::schema::audioClip.exportKey)
namespace archiving::schema
{
// Both values are part of the stored form. A C++ class may be renamed freely, but a changed key
// leaves existing archives naming a class the reader cannot find.
struct ClassSchema
{
    // Must differ between classes, because the reader finds the class to create by this text
    // alone.
    const char* exportKey;
    // Raise it when the writer's fields change, and let the loader branch on the stored number.
    // Boost refuses a stored version above the registered one, so an older program rejects newer
    // data instead of misreading it.
    unsigned int version;
};

// Mix model.
inline constexpr ClassSchema mixDocument{nullptr, 1};
inline constexpr ClassSchema positionedEvent{nullptr, 0};
inline constexpr ClassSchema markerPositionedEvent{"MarkerPositionedEvent", 0};
inline constexpr ClassSchema cuePositionedEvent{"CuePositionedEvent", 0};
// The key differs from the class name AudioClip, and stored clips are found only under this text.
// At version 2, its loader can be handed 0, 1 or 2.
inline constexpr ClassSchema audioClip{"Track", 2};
inline constexpr ClassSchema localContext{nullptr, 0};
inline constexpr ClassSchema globalContext{nullptr, 0};
inline constexpr ClassSchema fuzzyId{nullptr, 0};
inline constexpr ClassSchema transitionAudioProcess{"Transition", 3};
inline constexpr ClassSchema automatedAudioProcess{"AutomatedAudioProcess", 0};
// A version needs no key: it also applies to objects stored by value or through a pointer to their
// own class.
inline constexpr ClassSchema automationItem{nullptr, 1};
inline constexpr ClassSchema loopAudioProcess{"LoopAudioProcess", 2};
inline constexpr ClassSchema ignoreAudioProcess{"IgnoreAudioProcess", 0};
inline constexpr ClassSchema reversalAudioProcess{"ReversalAudioProcess", 0};

// Audio engine.
inline constexpr ClassSchema audioProcess{"AudioProcess", 0};
inline constexpr ClassSchema audioProcessContainer{"AudioProcessContainer", 0};
// Here and in the next entry the key is shorter than the constant's name; the key is what archives
// contain.
inline constexpr ClassSchema streamedAudioProcess{"Stream", 0};
inline constexpr ClassSchema audioProcessMixer{"Mixer", 0};
inline constexpr ClassSchema volumeAudioProcess{"VolumeAudioProcess", 0};
inline constexpr ClassSchema crushAudioProcess{"CrushAudioProcess", 0};
inline constexpr ClassSchema filterAudioProcess{"FilterAudioProcess", 0};
inline constexpr ClassSchema peqAudioProcess{"PeqAudioProcess", 0};
inline constexpr ClassSchema eqAudioProcess{"EqAudioProcess", 0};
inline constexpr ClassSchema delayAudioProcess{"DelayAudioProcess", 1};
inline constexpr ClassSchema transAudioProcess{"TransAudioProcess", 0};
inline constexpr ClassSchema fxAudioProcess{"FxAudioProcess", 0};
// Has no key, unlike the change events below, so it cannot itself be stored through a base
// pointer.
inline constexpr ClassSchema event{nullptr, 0};
inline constexpr ClassSchema paramChangeEvent{"ParamChangeEvent", 0};
inline constexpr ClassSchema crushParamChangeEvent{"CrushParamChangeEvent", 0};
inline constexpr ClassSchema delayParamChangeEvent{"DelayParamChangeEvent", 0};
inline constexpr ClassSchema filterParamChangeEvent{"FilterParamChangeEvent", 0};
inline constexpr ClassSchema peqParamChangeEvent{"PeqParamChangeEvent", 0};
inline constexpr ClassSchema transParamChangeEvent{"TransParamChangeEvent", 0};
inline constexpr ClassSchema reverbParamChangeEvent{"ReverbParamChangeEvent", 0};

// Parameter framework.
inline constexpr ClassSchema parameterBase{"ParameterBase", 0};

// Track analysis.
inline constexpr ClassSchema trackAnalysedData{nullptr, 0};

// Every entry, for checks over the whole schema.
inline constexpr std::array allClasses{
    mixDocument, positionedEvent, markerPositionedEvent, cuePositionedEvent, audioClip, localContext,
    globalContext, fuzzyId, transitionAudioProcess, automatedAudioProcess, automationItem, loopAudioProcess,
    ignoreAudioProcess, reversalAudioProcess, audioProcess, audioProcessContainer, streamedAudioProcess,
    audioProcessMixer, volumeAudioProcess, crushAudioProcess, filterAudioProcess, peqAudioProcess, eqAudioProcess,
    delayAudioProcess, transAudioProcess, fxAudioProcess, event, paramChangeEvent, crushParamChangeEvent,
    delayParamChangeEvent, filterParamChangeEvent, peqParamChangeEvent, transParamChangeEvent,
    reverbParamChangeEvent, parameterBase, trackAnalysedData};
} // namespace archiving::schema

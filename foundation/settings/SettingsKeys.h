#pragma once

// Every key of the settings file (case-sensitive), with its type and default at the reader and the
// part of the program that owns it.
namespace settings::keys
{
// Application frame: start-up and shut-down.
inline constexpr char logLevel[] = "LogLevel";                // integer, -1 then 3 is stored
inline constexpr char language[] = "Language";                // text, empty gives "English"
inline constexpr char windowState[] = "WindowState2.0.1";     // text, empty
inline constexpr char version[] = "Version";                  // integer, written as 1 at shut-down

// Main component.
inline constexpr char showMixView[] = "ShowMixView";              // boolean, true
inline constexpr char useNormalization[] = "UseNormalization";    // boolean, true
inline constexpr char mixesMiniWindowHeight[] = "MixesMiniWindowHeight2.0.1";   // integer, -1 (closed)
inline constexpr char casesMiniWindowHeight[] = "CasesMiniWindowHeight2.0.1";   // integer, -1 (closed)
inline constexpr char editorMiniWindowHeight[] = "EditorMiniWindowHeight2.0.1"; // integer, -1 (closed)
inline constexpr char deviceMiniWindowHeight[] = "DeviceMiniWindowHeight2.0.1"; // integer, -1 (closed)
inline constexpr char importedSampleMix[] = "ImportedSampleMix";  // boolean, false

// Written by the main component, read by the library views.
inline constexpr char showMixesMiniWindow[] = "ShowMixesMiniWindow";   // boolean, true
inline constexpr char showCasesMiniWindow[] = "ShowCasesMiniWindow";   // boolean, false
inline constexpr char showEditorMiniWindow[] = "ShowEditorMiniWindow"; // boolean, true
inline constexpr char showDeviceMiniWindow[] = "ShowDeviceMiniWindow"; // boolean, false

// Command table and menus.
inline constexpr char showTestDialogs[] = "show_test_dialogs";                    // boolean, false
inline constexpr char showExportXmlMenuItems[] = "show_export_xml_menu_items";    // boolean, false
inline constexpr char publishLicense[] = "PublishLicense"; // integer, 0; written by mix publishing

// Search field: written only.
inline constexpr char search[] = "Search";

// Web-service client: texts, empty.
inline constexpr char userName[] = "UserName";
inline constexpr char password[] = "Password";
inline constexpr char savedVersion[] = "SavedVersion";

// Device link: text, empty.
inline constexpr char savedFirmwareVersion[] = "SavedFirmwareVersion";

// Analyser queue.
inline constexpr char lastAnalyzedTrack[] = "LastAnalyzedTrack";                     // text, empty
inline constexpr char analyzeNotPrioritizedTracks[] = "AnalyzeNotPrioritizedTracks"; // boolean, true

// iTunes import: an XML element.
inline constexpr char iTunesImport[] = "iTunesImport";

// Table widgets: one text per table, the table's name followed by this suffix; empty.
inline constexpr char tableHeaderSuffix[] = "_TableHeader";

// Mix editor.
inline constexpr char autoScroll[] = "AutoScroll";                 // boolean, true
inline constexpr char vinylMode[] = "VinylMode";                   // boolean, true
inline constexpr char vinylAction[] = "VinylAction";               // boolean, true
inline constexpr char showPreviewMarkers[] = "showPreviewMarkers"; // boolean, false
inline constexpr char volume[] = "Volume";                         // number
inline constexpr char mute[] = "Mute";                             // boolean
inline constexpr char playerVolume[] = "PlayerVolume";             // number
inline constexpr char playerMute[] = "PlayerMute";                 // boolean

// Library views.
inline constexpr char trackSortField[] = "trackSortField";                       // integer, 0
inline constexpr char deviceTrackSortField[] = "devicetrackSortField";           // integer, 0
inline constexpr char sortDecending[] = "sortDecending";                         // boolean, false
inline constexpr char deviceSortDecending[] = "devicesortDecending";             // boolean, false
inline constexpr char showingUnavailableTracks[] = "showingUnavailableTracks2";  // boolean, true
inline constexpr char lastDirectory[] = "LastDirectory";                         // text, empty
inline constexpr char reanalyzeDoneOnBrokenFiles[] = "reanalyzeDoneOnBrokenFiles"; // boolean
} // namespace settings::keys

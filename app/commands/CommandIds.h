/*
 * Gives each command of the main window a fixed number, by which the command table, the state
 * rules and the senders of commands mean the same thing. The constants are constexpr, so they can
 * serve as case labels, and inline, so several source files can include them. The numbers must
 * stay distinct: a look-up in the table stops at the first row with the id, and two equal case
 * labels in the state rules would not compile.
 */
#pragma once

// The ids of the main window's commands, as the menus, key presses and buttons send them.
namespace commandids
{
inline constexpr int newMix = 0x2000;
inline constexpr int editMix = 0x2001;
inline constexpr int openMix = 0x2002;
inline constexpr int saveMix = 0x2003;
inline constexpr int saveMixAs = 0x2004;
inline constexpr int exportMixDocument = 0x2005; // the mix document alone
inline constexpr int importMix = 0x2006;
inline constexpr int renameMix = 0x2007;
inline constexpr int newCase = 0x2008;
inline constexpr int newCaseFromSelection = 0x2009;
// The numbers have gaps, here 0x200a, so code must not count through them from first to last; the
// table gives the list of commands.
inline constexpr int getInfo = 0x200b;
inline constexpr int revealFile = 0x200c;
inline constexpr int importMusic = 0x200d;
inline constexpr int importMusicFiles = 0x200e;
inline constexpr int ejectDevice = 0x200f;
inline constexpr int exportMixAudio = 0x2011; // the mix rendered to an Ogg Vorbis file
inline constexpr int updateFirmware = 0x2012;
inline constexpr int timeStretch = 0x2100;
inline constexpr int pitch = 0x2101;
inline constexpr int undo = 0x2102;
inline constexpr int redo = 0x2103;
inline constexpr int cut = 0x2104;
inline constexpr int copy = 0x2105;
inline constexpr int paste = 0x2106;
inline constexpr int deleteSelection = 0x2107;
inline constexpr int selectAll = 0x2108;
inline constexpr int selectNone = 0x2109;
inline constexpr int playPause = 0x210a;
inline constexpr int next = 0x210b;
inline constexpr int previous = 0x210c;
inline constexpr int shuffle = 0x210d;
inline constexpr int preferences = 0x2202;
inline constexpr int publish = 0x2301;
inline constexpr int signOut = 0x2302;
inline constexpr int pauseUpload = 0x2303;
inline constexpr int windowMinimize = 0x2304;
inline constexpr int web = 0x2402;
inline constexpr int about = 0x2403;
inline constexpr int updateSoftware = 0x2404;
inline constexpr int checkNewFirmware = 0x2405;
inline constexpr int exportWithTracks = 0x2406;
inline constexpr int importWithTracks = 0x2407;
inline constexpr int showTestDialogs = 0x2408;
inline constexpr int quit = 0x2409;
inline constexpr int changeView = 0x240a;
inline constexpr int showMixSleeve = 0x240b;
inline constexpr int showPreviewMarkers = 0x240c;
inline constexpr int showCurrentTrack = 0x240d;
inline constexpr int volumeUp = 0x240e;
inline constexpr int volumeDown = 0x240f;
// A table row holds one key press, so the second key for play/pause needs a command and a row of
// its own.
inline constexpr int playPauseBySpace = 0x2410; // the space bar's play/pause, in no menu
} // namespace commandids

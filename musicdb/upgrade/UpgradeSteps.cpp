/*
 * Holds the schema steps and the table that orders them by starting version. The run calls one
 * entry after another with a shared context, whose helpers send SQL through the run's transaction
 * and progress to the sink under the current title. Steps build on the tables as earlier ones left
 * them, so their order matters: the mixes table is rebuilt before columns are added to it.
 */
#include "musicdb/upgrade/UpgradeStep.h"

#include "musicdb/database/SchemaTables.h"

void UpgradeStepContext::exec(const juce::String& sql) const
{
    repository.getDatabase().exec(transaction, sql);
}

void UpgradeStepContext::execAll(std::initializer_list<const char*> statements) const
{
    for (const char* sql : statements)
        exec(sql);
}

void UpgradeStepContext::report(int current, int total, const juce::String& text) const
{
    sink.progress(current, total, title, text);
}

juce::String upgradeStepTitle(int fromVersion)
{
    // Version 666 gives 1, so the title reads "Convert from version 1 to version 2".
    const int number = fromVersion - (firstUpgradableVersion - 1);
    return "Convert from version " + juce::String(number) + " to version " + juce::String(number + 1);
}

namespace
{
// Lower-cased copies of the texts the library sorts by, without a leading "the ", and the tempo in
// tens. The statements name the "the " in double quotes, which the upgrade connection reads as text.
void addIndexColumns(UpgradeStepContext& step)
{
    const juce::StringArray columns{"title", "artist", "album", "genre"};
    for (const auto& column : columns)
        step.exec("ALTER TABLE tracks ADD COLUMN ind_" + column + " VARCHAR(16);");
    step.exec("ALTER TABLE tracks ADD COLUMN ind_bpm INTEGER;");
    for (const auto& column : columns)
        step.exec("update tracks set ind_" + column + " = lower(" + column + ");");
    // Rounds down to the ten below: a BPM of 128 becomes 120.
    step.exec("update tracks set ind_bpm = cast(BPM/10 as int)*10;");
    // Overwrites the plain copies made above where the text starts with "the ". "The Wall" has 8
    // characters, so 4 are taken from position 5, which gives "wall"; "Theme" has no space in
    // fourth place and stays "theme".
    for (const auto& column : columns)
        step.exec("update tracks set ind_" + column + " = substr(lower(" + column + "),5,length(" + column
                  + ")-4) WHERE substr(lower(" + column + "),1,4) == \"the \";");
    // Made after the columns are filled, so the updates above need not maintain the indexes.
    for (const auto& column : columns)
        step.exec("CREATE INDEX IF NOT EXISTS index_" + column + " ON tracks (ind_" + column + ");");
    step.exec("CREATE INDEX IF NOT EXISTS index_bpm ON tracks (ind_bpm);");
}

void addMixImagesAndDiscIds(UpgradeStepContext& step)
{
    step.execAll({"CREATE TABLE miximages (id INTEGER PRIMARY KEY AUTOINCREMENT, data BLOB);",
                  "ALTER TABLE mixes ADD COLUMN mix_image INTEGER;",
                  "ALTER TABLE tracks ADD COLUMN discid VARCHAR(255) DEFAULT '';"});
}

// Serves files already at 670, which this run did not take through the step before and which may
// lack discid.
void addMissingDiscIds(UpgradeStepContext& step)
{
    step.repository.addDiscIdColumn(step.transaction);
}

void addLaterColumns(UpgradeStepContext& step)
{
    step.repository.addLibraryColumns(step.transaction);
}

// Existing rows get -1 in both columns through the defaults.
void addMixTrackPlaces(UpgradeStepContext& step)
{
    step.execAll({"ALTER TABLE mixtracks ADD COLUMN track_index INTEGER DEFAULT -1;",
                  "ALTER TABLE mixtracks ADD COLUMN cue_point NUMBER(20) DEFAULT -1;"});
}

void addPreviewMarkers(UpgradeStepContext& step)
{
    step.exec("ALTER TABLE mixes ADD COLUMN preview_markers VARCHAR(255);");
}

void addTrackMap(UpgradeStepContext& step)
{
    step.repository.getDatabase().createTable(step.transaction, "trackmap", trackmapColumns.data(),
                                              int(trackmapColumns.size()), false);
}

// The computer library analyses again every track whose tempo analysis failed or was refused, or
// whose rate is not 44100, keeping only the flag that protects its tags.
void addEditorColumns(UpgradeStepContext& step)
{
    step.execAll({"ALTER TABLE tracks ADD COLUMN modified_by_ed VARCHAR(32) DEFAULT '';",
                  "ALTER TABLE tracks ADD COLUMN analyzed_by_ed VARCHAR(32) DEFAULT '';",
                  "ALTER TABLE tracks ADD COLUMN analysis_ver INTEGER DEFAULT 0;"});
    // Any of the bits in 5 (1 or 4), or another rate, selects the row, and the mask 16 then clears
    // all other flags. Flags 21 become 16; flags 18 at 44100 stay 18, and flags 2 at 48000 become
    // 0. Device libraries keep their flags.
    if (!step.isDevice)
        step.exec("UPDATE tracks SET track_flags = track_flags & " + juce::String(16) + " WHERE (track_flags & "
                  + juce::String(5) + ") OR (sample_rate <> 44100);");
}

// Fills the last place, so that 676 moves to 677 by its version number alone.
void changeNothing(UpgradeStepContext&)
{
}
} // namespace

// The position is the starting version minus 666, so a new step belongs at the end. The array size
// must grow with it, as places without an entry would hold null pointers.
const std::array<UpgradeStep, 11>& upgradeSteps()
{
    static const std::array<UpgradeStep, 11> steps{
        moveTrackContentsToFiles, // 666 -> 667
        addIndexColumns,
        convertMixDocuments,
        addMixImagesAndDiscIds,
        addMissingDiscIds,
        addLaterColumns,
        addMixTrackPlaces,
        addPreviewMarkers,
        addTrackMap,
        addEditorColumns,
        changeNothing, // 676 -> 677
    };
    return steps;
}

/*
 * Builds libraries and mix documents as older versions would have left them. makeOldSchema creates
 * a file with the current schema and then walks backwards through undoneSteps, so the old layouts
 * need no stored copies. executeOnFile runs the resulting SQL in one transaction and also serves
 * tests that alter a file themselves. oldMixDocument builds the XML text of a mix with effects for
 * the upgrade to remove.
 */
#include "tests/musicdb/upgrade/support/OldLibraryBuilder.h"

#include "audioengine/effects/DelayAudioProcess.h"
#include "audioengine/effects/FxAudioProcess.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "musicdb/database/DatabaseFile.h"
#include "musicdb/database/MusicSchema.h"
#include "musicdb/database/ScopedTransaction.h"

#include <map>

namespace
{
// What undoes the step from each version to the next.
const std::map<int, juce::StringArray> undoneSteps{
    {675,
     {"ALTER TABLE tracks DROP COLUMN analysis_ver;", "ALTER TABLE tracks DROP COLUMN analyzed_by_ed;",
      "ALTER TABLE tracks DROP COLUMN modified_by_ed;"}},
    {674, {"DROP TABLE trackmap;"}},
    {673, {"ALTER TABLE mixes DROP COLUMN preview_markers;"}},
    {672, {"ALTER TABLE mixtracks DROP COLUMN cue_point;", "ALTER TABLE mixtracks DROP COLUMN track_index;"}},
    {671,
     {"ALTER TABLE tracks DROP COLUMN date_modified;", "ALTER TABLE tracks DROP COLUMN number_of_discs;",
      "ALTER TABLE tracks DROP COLUMN disc_number;", "ALTER TABLE tracks DROP COLUMN number_of_tracks;",
      "ALTER TABLE tracks DROP COLUMN key;", "ALTER TABLE tracks DROP COLUMN remixer;",
      "ALTER TABLE tracks DROP COLUMN producer;", "ALTER TABLE mixes DROP COLUMN creator_id;",
      "ALTER TABLE mixes DROP COLUMN comments;", "ALTER TABLE mixes DROP COLUMN date_modified;",
      "ALTER TABLE mixes DROP COLUMN last_played;", "ALTER TABLE mixes DROP COLUMN play_time_secs;",
      "ALTER TABLE mixes DROP COLUMN remixer;", "ALTER TABLE mixes DROP COLUMN producer;",
      "ALTER TABLE mixes DROP COLUMN rating;", "ALTER TABLE mixes DROP COLUMN year;",
      "ALTER TABLE mixes DROP COLUMN genre;", "ALTER TABLE cases DROP COLUMN creator_id;",
      "ALTER TABLE cases DROP COLUMN comments;", "ALTER TABLE cases DROP COLUMN date_modified;",
      "ALTER TABLE cases DROP COLUMN last_played;", "ALTER TABLE cases DROP COLUMN play_time_secs;",
      "ALTER TABLE cases DROP COLUMN remixer;", "ALTER TABLE cases DROP COLUMN producer;",
      "ALTER TABLE cases DROP COLUMN rating;", "ALTER TABLE cases DROP COLUMN year;",
      "ALTER TABLE cases DROP COLUMN genre;", "ALTER TABLE cases DROP COLUMN image_id;",
      "ALTER TABLE cases DROP COLUMN structured_ct;", "ALTER TABLE cases DROP COLUMN times_played;",
      "ALTER TABLE cases DROP COLUMN date_created;"}},
    {669,
     {"ALTER TABLE tracks DROP COLUMN discid;", "ALTER TABLE mixes DROP COLUMN mix_image;", "DROP TABLE miximages;"}},
    {668,
     {"CREATE TABLE old_mixes (mix_id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(255), "
      "date_created VARCHAR(255), times_played NUMBER(10), structured_ct BLOB);",
      "DROP TABLE mixes;", "ALTER TABLE old_mixes RENAME TO mixes;"}},
    {667,
     {"ALTER TABLE tracks DROP COLUMN ind_bpm;", "ALTER TABLE tracks DROP COLUMN ind_genre;",
      "ALTER TABLE tracks DROP COLUMN ind_album;", "ALTER TABLE tracks DROP COLUMN ind_artist;",
      "ALTER TABLE tracks DROP COLUMN ind_title;"}},
};

// The effect is passed to the tool as a raw pointer and is not deleted here.
template <typename Effect>
void addEffect(AutomatedAudioProcess& tool, const char* name, bool active)
{
    auto* effect = new Effect(name);
    effect->setActive(active);
    tool.addProcess(effect);
}

} // namespace

// All statements take effect together: if one throws, the commit is skipped and none of them is
// kept.
void executeOnFile(const juce::File& file, const juce::StringArray& statements)
{
    MusicDatabase database(file.getFullPathName());
    ScopedTransaction transaction(database);
    for (const auto& sql : statements)
        database.exec(transaction, sql);
    transaction.commit();
}

// Gives the file the tables of the given version but no rows. Rows have to be added afterwards,
// because undoing step 668 drops mixes and puts an empty table in its place.
void makeOldSchema(const juce::File& file, int version)
{
    file.getParentDirectory().createDirectory();
    DatabaseFile::open(file.getFullPathName(), MusicDatabase::openForWriting | MusicDatabase::openCreate);
    juce::StringArray statements;
    // Newest step first, and the given version's own step is undone as well. For 674 that is 676,
    // 675 and 674, where 676 has no entry and changes no table. The order matters: undoing 668
    // before 673 would replace mixes with a table that has no preview_markers, and dropping that
    // column would then fail. For the current version the loop does not run.
    for (int step = MusicSchema::currentVersion - 1; step >= version; --step)
        if (const auto undone = undoneSteps.find(step); undone != undoneSteps.end())
            statements.addArray(undone->second);
    // The number is set last but in the same transaction, so a file never carries an old number
    // with newer tables.
    statements.add("PRAGMA user_version(" + juce::String(version) + ");");
    executeOnFile(file, statements);
}

// Returns the document as XML text. Its one clip holds one automated tool with three effects, of
// which only the second delay is switched on, so an upgraded document should keep just that one.
juce::String oldMixDocument(const juce::String& name, double seconds)
{
    MixDocument document({});
    document.setDocumentName(name);
    auto* clip = new AudioClip("Clip");
    // The length is given in samples at 44100 per second, so 200 seconds become 8820000. The tool
    // below gets 44100, which is one second.
    clip->setStoredLength(seconds * 44100.0);
    auto* tool = new AutomatedAudioProcess();
    tool->setLength(44100.0);
    addEffect<vexolin::audioengine::DelayAudioProcess>(*tool, "Delay", false);
    addEffect<vexolin::audioengine::DelayAudioProcess>(*tool, "Delay", true);
    addEffect<vexolin::audioengine::FxAudioProcess>(*tool, "Reverb", false);
    // The tool goes into the clip and the clip into the tracks, the same nesting the upgrade has
    // to walk through to reach the effects.
    clip->addProcess(tool);
    document.getTracks().addProcess(clip);
    juce::String text;
    document.toXmlText(text, false, false);
    return text;
}

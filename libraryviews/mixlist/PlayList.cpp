/*
 * Keeps a table whose row i stands for track block i of the layout's lane 1, so row numbers double
 * as block indexes in calls to the layout. Edits go one way: drops, deletes and moves change the
 * layout, and its signals then refill the rows. Selection goes both ways, with the busy flag
 * stopping the echo. A drag leaves its target in dropRow, which the inserting and reordering steps
 * read, so it must be cleared only after them. Rows hold ids and play state, while titles and
 * other track data are looked up at each paint.
 */
#include "libraryviews/mixlist/PlayList.h"

#include "analysis/discid/DiscIdManager.h"
#include "app/native/PopupMenuService.h"
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "exchange/drag/DragDescriptions.h"
#include "exchange/helpers/ImportableFiles.h"
#include "exchange/trackops/MissingTracks.h"
#include "foundation/holders/ITrackAnalyzerQueue.h"
#include "foundation/holders/ITrackLibraryComponent.h"
#include "libraryviews/TableDropRow.h"
#include "libraryviews/frames/LibraryComponent.h"
#include "libraryviews/mixes/MixLibraryComponent.h"
#include "libraryviews/mixlist/PlayListReorder.h"
#include "libraryviews/tracks/TrackCellPainter.h"
#include "libraryviews/tracks/TrackContextMenu.h"
#include "libraryviews/tracks/TrackLibraryComponent.h"
#include "libraryviews/tracks/TrackViewColumns.h"
#include "mixeditor/sequencer/MixSequencerComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "musicdb/records/TrackMd.h"
#include "musicdb/repository/MusicRepository.h"

#include <algorithm>

namespace
{
// A dropped child is written back to text in this format, without an XML header, so that the text
// begins with the child's own tag.
const auto descriptionFormat = juce::XmlElement::TextFormat().singleLine().withoutHeader();

// Tests only how the text begins, so "<row" also accepts "<rows". itemDropped later tells mixes
// from tracks by the same "<mixs" prefix.
bool isPlayListDescription(const juce::String& text)
{
    return text.startsWith("<tracks") || text.startsWith("<row") || text.startsWith("<itemFromMixView") ||
           text.startsWith("<mixs");
}

// The clip's start into its track in whole frames, -1 when it starts at the track's beginning.
juce::int64 cueValueOf(PositionedComponent& block)
{
    // The cast drops any fraction, so an offset below one frame counts as 0 and gives -1.
    // paintCell takes a negative value as a sign to use the record's own cue point.
    const auto offset = juce::int64(block.getPositionedEvent()->getLeftOffset());
    return offset == 0 ? -1 : offset;
}

// Gives -1 for a block whose event is not an AudioClip, so the block still gets a row and the row
// numbers stay in step with the blocks.
juce::int64 libraryIdOf(PositionedComponent& block)
{
    auto* clip = dynamic_cast<AudioClip*>(block.getPositionedEvent());
    return clip != nullptr ? clip->getLibraryId() : -1;
}
} // namespace

// Both references are used right away and kept, and the track tab must exist. The columns are made
// before the header state is restored, and the rows are filled last.
PlayList::PlayList(MixSequencerComponent& sequencer, LibraryComponent& computerLibrary, Owner owner)
    : CustomTableListComponent("PlayList"), sequencer(sequencer), library(computerLibrary), owner(std::move(owner))
{
    auto* tracks = library.getTrackTab();
    if (auto* analyzer = tracks->getTrackAnalyzerQueue())
        connections[0] = analyzer->addListener([this] { updateContentAndRepaint(); });
    getTableListBox().setMultipleSelectionEnabled(true);
    createColumns();
    connectLayoutSignals();
    restoreHeaderState();
    tracks->addChangeListener(this);
    // The true argument also delivers events from the nested row components, which is how mouseUp
    // hears of clicks on rows.
    getTableListBox().addMouseListener(this, true);
    rebuildRows();
}

// The list box and the track tab hold plain pointers to this object, so both must be told before
// it goes. The signal connections end by themselves: they are the last member and so are destroyed
// first, while the rows their callbacks use still exist.
PlayList::~PlayList()
{
    getTableListBox().removeMouseListener(this);
    library.getTrackTab()->removeChangeListener(this);
}

void PlayList::connectLayoutSignals()
{
    // With another kind of stream this connection stays empty. A mode change alters only the
    // marks, and paintCell reads the mode afresh, so a repaint is enough. The safe pointer covers
    // a list deleted before the posted call runs.
    if (auto* stream = dynamic_cast<ExtPositionAudioProcess*>(sequencer.getStreamProcess()))
        connections[1] = stream->playModeSignal.connect([list = SafePointer<PlayList>(this)](auto) {
            // The mode may change on another thread than the list's.
            juce::MessageManager::callAsync([list] {
                if (list != nullptr)
                    list->getTableListBox().repaint();
            });
        });
    auto& mixLayout = layout();
    connections[2] = mixLayout.connectLayoutChanged([this] { rebuildRows(); });
    connections[3] = mixLayout.connectPlayStatusChanged([this] { updatePlayStatus(); });
    // A block can move in time without passing another one. The track order is then unchanged and
    // the rows are left alone.
    connections[4] = mixLayout.connectBlockMoved([this] {
        if (!rowsMatchLayout())
            rebuildRows();
    });
    connections[5] = mixLayout.connectSelectionChanged([this](const auto*) { copySelectionFromLayout(); });
    connections[6] = mixLayout.itemsChanged.connect([this] { rebuildRows(); });
}

// The sequencer must have a channel layout of this type: the reference cast throws std::bad_cast
// for another type, and a null layout may not be dereferenced.
ChannelLayoutComponent& PlayList::layout()
{
    return dynamic_cast<ChannelLayoutComponent&>(*sequencer.getChannelLayout());
}

// The order of this vector defines the row numbers. Without an open document it is empty, and so
// is the table.
std::vector<PositionedComponent*> PlayList::trackBlocks()
{
    std::vector<PositionedComponent*> blocks;
    if (layout().getDocument() != nullptr)
        layout().collectComponents(layout().getLane(1), blocks, IPositionedComponent::trackItem);
    return blocks;
}

void PlayList::rebuildRows()
{
    rows.clear();
    const auto blocks = trackBlocks();
    // The index serves as row number and as clip index for isClipPlaying, so no block may be
    // skipped here.
    for (size_t i = 0; i < blocks.size(); ++i)
        rows.push_back({libraryIdOf(*blocks[i]), layout().isClipPlaying(int(i)), cueValueOf(*blocks[i])});
    updateContentAndRepaint();
}

// Compares track ids position by position: rows 10, 20, 30 against blocks 10, 30, 20 differ at
// index 1.
bool PlayList::rowsMatchLayout()
{
    const auto blocks = trackBlocks();
    for (size_t i = 0; i < blocks.size(); ++i)
        if (i >= rows.size() || rows[i].trackId != libraryIdOf(*blocks[i]))
            return false;
    return true;
}

void PlayList::updatePlayStatus()
{
    int lastPlaying = -1;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        rows[i].playing = layout().isClipPlaying(int(i));
        // Several clips can play at once where they overlap. The last of them wins, so the list
        // scrolls to the later track.
        if (rows[i].playing)
            lastPlaying = int(i);
    }
    if (lastPlaying >= 0)
        getTableListBox().scrollToEnsureRowIsOnscreen(lastPlaying);
    getTableListBox().repaint();
}

// setSelectedRows calls selectedRowsChanged before it returns. The busy flag makes that call do
// nothing, otherwise the selection would be sent straight back to the layout.
void PlayList::copySelectionFromLayout()
{
    if (busy)
        return;
    const juce::ScopedValueSetter<bool> exchanging(busy, true);
    auto& selected = layout().getBlockSelection();
    juce::SparseSet<int> selection;
    const auto blocks = trackBlocks();
    // SparseSet ranges exclude their end, so block 3 is added as 3 to 4.
    for (size_t i = 0; i < blocks.size(); ++i)
        if (selected.isSelected(blocks[i]))
            selection.addRange({int(i), int(i) + 1});
    getTableListBox().setSelectedRows(selection, juce::sendNotification);
}

// The other direction of copySelectionFromLayout, under the same flag: the layout's selection
// signal, raised while selectTracks runs, is ignored.
void PlayList::selectedRowsChanged(int)
{
    if (busy)
        return;
    const juce::ScopedValueSetter<bool> exchanging(busy, true);
    std::vector<int> selected;
    const auto set = getSelectedRows();
    for (int i = 0; i < set.size(); ++i)
        selected.push_back(set[i]);
    layout().selectTracks(selected);
}

juce::SparseSet<int> PlayList::getSelectedRows()
{
    return getTableListBox().getSelectedRows();
}

// Rows outside the table give -1, the same value as a row without a library id.
juce::int64 PlayList::getTrackIdOfRow(int row) const
{
    return row >= 0 && row < int(rows.size()) ? rows[size_t(row)].trackId : -1;
}

// A track used twice in the mix gives its first row, and -1 means it is not in the list.
int PlayList::findRowOfTrack(juce::int64 trackId) const
{
    const auto found = std::find_if(rows.begin(), rows.end(), [trackId](const Row& r) { return r.trackId == trackId; });
    return found == rows.end() ? -1 : int(found - rows.begin());
}

// One id for each row in table order, so an index into the result is also a row number. Repeated
// tracks and -1 stay in.
std::vector<juce::int64> PlayList::getAllTrackIds() const
{
    std::vector<juce::int64> ids;
    for (const auto& row : rows)
        ids.push_back(row.trackId);
    return ids;
}

std::vector<juce::int64> PlayList::selectedTrackIds()
{
    std::vector<juce::int64> ids;
    const auto set = getSelectedRows();
    for (int i = 0; i < set.size(); ++i)
        ids.push_back(getTrackIdOfRow(set[i]));
    return ids;
}

void PlayList::createColumns()
{
    CustomTableListComponent::createColumns();
    addTrackColumns(&library.getMixTab()->getRepository(), getTableListBox().getHeader(), false, -1, false);
}

// The drop line is painted after the background, which would otherwise cover it.
void PlayList::paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected)
{
    CustomTableListComponent::paintRowBackground(g, row, width, height, selected);
    paintDropLine(g, row, int(rows.size()), dropRow, width, height);
}

// A missing stream counts as stopped, so callers need no null check.
int PlayList::streamPlayMode()
{
    auto* stream = sequencer.getStreamProcess();
    return stream != nullptr ? stream->getPlayMode() : PositionAudioProcess::Stop;
}

void PlayList::paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected)
{
    // The table may ask for a row that has just gone, or for the empty area below the last one.
    if (row < 0 || row >= int(rows.size()))
        return;
    const Row& shown = rows[size_t(row)];
    const int mode = streamPlayMode();
    // Playing and paused need both the row's flag and the stream's mode. In a mode other than Play
    // or Stop the row gets neither mark.
    const bool playingNow = shown.playing && mode == PositionAudioProcess::Play;
    const bool pausedHere = shown.playing && mode == PositionAudioProcess::Stop;
    CustomTableListComponent::paintCell(g, row, columnId, width, height, selected || playingNow);
    const auto record = recordOfRow(shown);
    if (record == nullptr)
        return;
    // The clip's own start in the mix takes precedence over the cue point stored in the library.
    const auto cue = shown.cueValue >= 0 ? shown.cueValue : record->cue_point;
    paintTrackCell(g, record, cue, TrackFilter(), false, playingNow, pausedHere, columnId, width, height, row + 1);
}

// The read lock is held only for the lookup, and the shared pointer keeps the record alive after
// it. A track the library does not know falls through to the clip's data once the lock is
// released.
std::shared_ptr<tl::TrackMd> PlayList::recordOfRow(const Row& row)
{
    if (auto* repository = MusicRepository::getCurrent())
    {
        const MusicRepository::ReadLock lock(*repository);
        if (auto record = repository->getTrack(lock, row.trackId, false))
            return record;
    }
    return recordFromClip(row.trackId);
}

std::shared_ptr<tl::TrackMd> PlayList::recordFromClip(juce::int64 trackId)
{
    auto* document = layout().getDocument();
    if (document == nullptr)
        return nullptr;
    // The document stays locked from finding the clip until its last value is read.
    const std::lock_guard guard(document->getLock());
    auto* clip = layout().findClipByTrackId(trackId);
    if (clip == nullptr)
        return nullptr;
    auto record = std::make_shared<tl::TrackMd>();
    const auto& fuzzy = clip->getGlobalContext().getFuzzyId();
    record->title = fuzzy.getTitle();
    record->artist = fuzzy.getArtist();
    record->album = fuzzy.getAlbum();
    record->genre = fuzzy.getGenre();
    // Frames divided by the engine's rate, cut to whole seconds: 13,230,000 frames at 44,100 per
    // second give 300.
    record->play_time_secs = int(clip->getLength() / vexolin::audioengine::getEngineSampleRate());
    record->bpm = float(clip->getBpm());
    record->track_flags = 0;
    return record;
}

void PlayList::jumpToRow(int row)
{
    sequencer.jumpToTrack(row);
    layout().selectTrack(row);
}

void PlayList::cellDoubleClicked(int row, int, const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown())
        jumpToRow(row);
}

void PlayList::returnKeyPressed(int)
{
    const auto selected = getSelectedRows();
    if (selected.isEmpty())
        return;
    // The selected indexes ascend, so this is the lowest selected row on screen: with rows 2, 5
    // and 7 selected, playback starts at 7.
    jumpToRow(selected[selected.size() - 1]);
    if (auto* stream = sequencer.getStreamProcess())
        stream->setPlayMode(PositionAudioProcess::Play);
}

void PlayList::deleteKeyPressed(int)
{
    deleteSelected();
}

void PlayList::deleteSelected()
{
    std::vector<int> selected;
    const auto set = getSelectedRows();
    for (int i = 0; i < set.size(); ++i)
        selected.push_back(set[i]);
    layout().removeTracksAt(selected);
    getTableListBox().deselectAllRows();
}

// Ignores its argument and describes the current selection. The tag is one that
// isPlayListDescription accepts, which dragging rows within the list depends on.
juce::var PlayList::getDragSourceDescription(const juce::SparseSet<int>&)
{
    return makeIdDragDescription("itemFromMixView", &library.getMixTab()->getRepository(), selectedTrackIds(), "item");
}

bool PlayList::isInterestedInDragSource(const SourceDetails& details)
{
    const auto text = details.description.toString();
    return isComputerDragSource(text) && isPlayListDescription(text);
}

void PlayList::itemDragEnter(const SourceDetails& details)
{
    // Only drags from elsewhere show the copy cursor, because dragging the list's own rows moves
    // them.
    if (details.sourceComponent != &getTableListBox())
        setMouseCursor(juce::MouseCursor::CopyingCursor);
    dropRow = -1;
    getTableListBox().repaint();
}

void PlayList::itemDragMove(const SourceDetails& details)
{
    updateDropRow(details.localPosition);
}

void PlayList::updateDropRow(juce::Point<int> position)
{
    auto& listBox = getTableListBox();
    // Drag positions arrive in this component's coordinates, while the drop row is worked out in
    // those of the list box.
    const auto at = listBox.getLocalPoint(this, position);
    dropRow = dropRowAt(listBox, int(rows.size()), at.x, at.y);
    listBox.repaint();
}

void PlayList::itemDragExit(const SourceDetails&)
{
    endDrag();
}

void PlayList::endDrag()
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    dropRow = -1;
    getTableListBox().repaint();
}

void PlayList::itemDropped(const SourceDetails& details)
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    const auto text = details.description.toString();
    // The source component decides first: the list's own rows also carry a track description and
    // would otherwise be inserted a second time.
    if (details.sourceComponent == &getTableListBox())
        moveSelectedRowsToDropRow();
    else if (text.startsWith("<mixs"))
        openDroppedMix(text);
    else
        addTracksFromDescription(text);
    dropRow = -1;
    getTableListBox().repaint();
}

void PlayList::moveSelectedRowsToDropRow()
{
    std::vector<int> selected;
    const auto set = getSelectedRows();
    for (int i = 0; i < set.size(); ++i)
        selected.push_back(set[i]);
    // The plan is complete before the first move, because each move can make the layout signal and
    // refill the rows. Its moves must run in the given order, since each index counts on the ones
    // before.
    const auto plan = planPlayListReorder(selected, dropRow, int(rows.size()));
    if (plan.moves.empty())
        return;
    for (const auto& [from, to] : plan.moves)
        layout().moveTrack(from, to);
    juce::SparseSet<int> selection;
    for (const int row : plan.selection)
        selection.addRange({row, row + 1});
    // Sent with notification so that selectedRowsChanged passes the new rows on to the layout.
    getTableListBox().setSelectedRows(selection, juce::sendNotification);
    JuceUndoManager::getInstance()->beginNewTransaction({});
}

// Opens only the first mix of the description. Text that does not parse, or has no child or no
// localID, changes nothing.
void PlayList::openDroppedMix(const juce::String& description)
{
    const auto root = juce::parseXML(description);
    const auto* first = root != nullptr ? root->getFirstChildElement() : nullptr;
    if (first == nullptr)
        return;
    for (int i = 0; i < first->getNumAttributes(); ++i)
        if (first->getAttributeName(i).equalsIgnoreCase("localID"))
            return library.getMixTab()->openMix(first->getAttributeValue(i).getLargeIntValue());
}

void PlayList::addTracksFromDescription(const juce::String& description)
{
    auto& repository = library.getMixTab()->getRepository();
    auto ids = parseTrackDragDescription(description);
    // The ids left after this call decide which children are inserted below. If none are left, no
    // mix is created.
    locateMissingTracks(repository, ids, true, true);
    if (ids.empty())
        return;
    auto* mixes = library.getMixTab();
    if (mixes->getCurrentMixId() == -1)
        mixes->createNewMix();
    // Must be asked before the inserts, as the layout is empty only until the first one.
    if (layout().getNumClips() == 0 && owner.showMixView)
        owner.showMixView();
    auto* tracks = library.getTrackTab();
    // Dragging from the track tab is off until the inserts are done. A new early return below
    // would have to turn it on again.
    tracks->setDragEnabled(false);
    int position = dropRow;
    std::vector<juce::int64> added;
    if (const auto root = juce::parseXML(description))
        for (const auto* child : root->getChildIterator())
        {
            const auto id = child->getStringAttribute("localID").getLargeIntValue();
            if (std::find(ids.begin(), ids.end(), id) == ids.end())
                continue;
            // With drop row 2, three tracks go to 2, 3 and 4 and keep their order. Without a drop
            // row each insert gets -1.
            const auto inserted = sequencer.insertTrackFromDescription(child->toString(descriptionFormat), position);
            if (inserted != -1)
                added.push_back(inserted);
            if (position >= 0)
                ++position;
        }
    // Closes the undo step, so that the next edit does not join these inserts.
    JuceUndoManager::getInstance()->beginNewTransaction({});
    layout().refreshLayout();
    library.deselectAll();
    tracks->setDragEnabled(true);
    if (auto* analyzer = tracks->getTrackAnalyzerQueue())
        analyzer->prioritizeTracks(added);
}

bool PlayList::isInterestedInFileDrag(const juce::StringArray& files)
{
    return containsImportableAudioFiles(files, false);
}

void PlayList::fileDragEnter(const juce::StringArray&, int, int)
{
    getTableListBox().setDragOver(true);
    // Reuses the drag code with a null source, which differs from the list box and so gives the
    // copy cursor.
    itemDragEnter({{}, nullptr, {}});
}

void PlayList::fileDragMove(const juce::StringArray&, int x, int y)
{
    updateDropRow({x, y});
}

void PlayList::fileDragExit(const juce::StringArray&)
{
    getTableListBox().setDragOver(false);
    endDrag();
}

// dropRow is left as it is, because the posted import still needs it to place the tracks.
void PlayList::filesDropped(const juce::StringArray& files, int, int)
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    // The import keeps the message loop running until it ends: not inside the drop's event.
    juce::MessageManager::callAsync([list = SafePointer<PlayList>(this), files] {
        if (list != nullptr)
            list->importDroppedFiles(files);
    });
}

void PlayList::importDroppedFiles(const juce::StringArray& files)
{
    getTableListBox().setDragOver(false);
    try
    {
        auto* importer = dynamic_cast<IComputerTrackLibraryComponent*>(library.getTrackTab());
        if (importer != nullptr)
            importer->importFilesAndWait(files, false);
        auto& repository = library.getMixTab()->getRepository();
        // Paths are looked up after the import has ended. A file the library still does not know
        // gives no id and is left out.
        std::vector<juce::int64> ids;
        {
            auto& volumes = DiscIdManager::getInstance()->getDictionary();
            // The lock ends with this block, before addTracksFromDescription works on the
            // repository again.
            const MusicRepository::ReadLock lock(repository);
            for (const auto& path : files)
                if (const auto id = repository.findTrackId(lock, volumes.getDiscId(path), path); id > 0)
                    ids.push_back(id);
        }
        addTracksFromDescription(makeTracksDragDescription(&repository, ids));
        dropRow = -1;
    }
    catch (const ImportAlreadyInProgressException&)
    {
        // The user has been told that an import runs.
    }
    catch (const QuitException&)
    {
        // The program is quitting: the drop has nothing left to do.
    }
    getTableListBox().repaint();
}

// The rows hold only ids, so painting again fetches the changed records without a rebuild.
void PlayList::changeListenerCallback(juce::ChangeBroadcaster*)
{
    updateContentAndRepaint();
}

void PlayList::mouseUp(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && rowUnderMenuClick(e) >= 0)
        showContextMenu(e.getScreenPosition());
}

void PlayList::showContextMenu(juce::Point<int> screenPosition)
{
    const auto menu = makeTrackContextMenu(size_t(getSelectedRows().size()), "delete_from_mix", false);
    runMenuItem(showNativePopupMenu(menu, &library, screenPosition.x, screenPosition.y));
}

// The first rating item stands for 0, so firstRating + 3 sets a rating of 3. Despite its name,
// deleteFromLibrary here removes the selected blocks from the mix. Other items do nothing.
void PlayList::runMenuItem(int item)
{
    if (item >= TrackMenuItem::firstRating && item <= TrackMenuItem::lastRating)
    {
        if (auto* repository = MusicRepository::getCurrent())
            setTrackRatings(*repository, selectedTrackIds(), item - TrackMenuItem::firstRating);
        library.getTrackTab()->refresh();
    }
    else if (item == TrackMenuItem::getInfo && owner.editSelectedTracksInfo)
        owner.editSelectedTracksInfo();
    else if (item == TrackMenuItem::showInExplorer && owner.revealSelectedTrackFile)
        owner.revealSelectedTrackFile();
    else if (item == TrackMenuItem::deleteFromLibrary)
        deleteSelected();
}

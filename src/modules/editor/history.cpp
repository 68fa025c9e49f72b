/*
 * Keeps undo and redo as whole copies of the codeplug records, not as single edits. Begin takes a
 * snapshot, and Commit compares it with the records as they are then and stores a before/after
 * pair if they differ. Undo and Redo move such pairs between two stacks and write one side back
 * into the global records. Both call Follow first, which empties the stacks when memory no longer
 * holds the codeplug last left here.
 */
#include "modules/editor/history.h"

#include <cstring>
#include <type_traits>

#include "codeplug/encoder.h"
#include "codeplug/image.h"
#include "codeplug/records.h"

namespace editor {

namespace {

using codeplug::PersonalityRecord;
using codeplug::RadioWideRecord;
// Snapshots copy these records with memcpy in both directions, which is only valid while they stay
// trivially copyable.
static_assert(std::is_trivially_copyable_v<PersonalityRecord>);
static_assert(std::is_trivially_copyable_v<RadioWideRecord>);

// The extra byte at the end holds the signalling type, which lives outside both records.
constexpr std::size_t kSnapshotSize = sizeof(PersonalityRecord) + sizeof(RadioWideRecord) + 1;

std::vector<uint8_t> Encoded() {
    std::vector<uint8_t> image(codeplug::kImageBufferSize, 0xFF);
    uint16_t error = 0;
    codeplug::EncodeCodeplug(image.data(), error);
    // An empty vector stands for a failed encoding, which SameCodeplug treats as not equal.
    if (error != 0) image.clear();
    return image;
}

}  // namespace

// PROGRAM, SAVE and CLONE encode the records, and encoding settles values
// the image does not keep (every mode's signalling value without
// signalling): records that encode to the same image are the same codeplug.
bool SameCodeplug(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a == b) return true;
    // Encoding reads the global records, so each snapshot is put in memory in turn and the present
    // state is restored last.
    const std::vector<unsigned char> now = TakeSnapshot();
    RestoreSnapshot(a);
    const std::vector<uint8_t> imageA = Encoded();
    RestoreSnapshot(b);
    const std::vector<uint8_t> imageB = Encoded();
    RestoreSnapshot(now);
    return !imageA.empty() && imageA == imageB;
}

std::vector<unsigned char> TakeSnapshot() {
    std::vector<unsigned char> s(kSnapshotSize);
    std::memcpy(s.data(), &codeplug::personality, sizeof(PersonalityRecord));
    std::memcpy(s.data() + sizeof(PersonalityRecord), &codeplug::radioWide,
                sizeof(RadioWideRecord));
    s.back() = codeplug::globals.signallingType;
    return s;
}

void RestoreSnapshot(const std::vector<unsigned char>& s) {
    // A snapshot of another size, an empty one included, leaves the records untouched.
    if (s.size() != kSnapshotSize) return;
    std::memcpy(&codeplug::personality, s.data(), sizeof(PersonalityRecord));
    std::memcpy(&codeplug::radioWide, s.data() + sizeof(PersonalityRecord),
                sizeof(RadioWideRecord));
    codeplug::globals.signallingType = s.back();
}

// The serial stored here tells Commit whether anything was kept, undone or forgotten in between.
// With Begin at serial 5 and an inner Commit making it 6, the outer Commit compares against
// expected_ instead of its own snapshot.
void History::Begin() { open_.push_back(Open{TakeSnapshot(), serial_}); }

bool History::Commit(const std::string& what, const std::string& where) {
    if (open_.empty()) return false;
    Open o = std::move(open_.back());
    open_.pop_back();
    // Changes kept (or undone) inside are already accounted for.
    std::vector<unsigned char> before = o.serial == serial_ ? std::move(o.before) : expected_;
    std::vector<unsigned char> now = TakeSnapshot();
    // The baseline is empty when Forget ran since Begin and nothing has set expected_ again.
    if (before.empty() || now == before) return false;
    if (loads_ != codeplug::acceptedCodeplugs) {
        // The first change of a codeplug read, got or created since.
        Forget();
        loads_ = codeplug::acceptedCodeplugs;
    }
    // Filled only after a Forget or at the very first change, so dropping the oldest change below
    // does not move the starting point.
    if (start_.empty()) start_ = before;
    if (done_.size() >= kDepth) done_.erase(done_.begin());
    done_.push_back(Change{std::move(before), now, what, where});
    undone_.clear();
    expected_ = std::move(now);
    ++serial_;
    return true;
}

bool History::Undo(std::string& what, std::string& where) {
    Follow();
    if (done_.empty()) return false;
    Change c = std::move(done_.back());
    done_.pop_back();
    RestoreSnapshot(c.before);
    expected_ = c.before;
    ++serial_;
    what = c.what;
    where = c.where;
    undone_.push_back(std::move(c));
    return true;
}

bool History::Redo(std::string& what, std::string& where) {
    Follow();
    if (undone_.empty()) return false;
    Change c = std::move(undone_.back());
    undone_.pop_back();
    RestoreSnapshot(c.after);
    expected_ = c.after;
    ++serial_;
    what = c.what;
    where = c.where;
    done_.push_back(std::move(c));
    return true;
}

void History::Follow() {
    std::vector<unsigned char> now = TakeSnapshot();
    const bool loaded = codeplug::acceptedCodeplugs != loads_;
    loads_ = codeplug::acceptedCodeplugs;
    // The test for empty must come before SameCodeplug: RestoreSnapshot would ignore an empty
    // snapshot, and memory would be compared with itself.
    if (!loaded && !expected_.empty() && SameCodeplug(expected_, now)) {
        expected_ = std::move(now);
        return;
    }
    // Another codeplug (or the first): its history starts here.
    Forget();
    start_ = now;
    expected_ = std::move(now);
}

void History::Forget() {
    done_.clear();
    undone_.clear();
    expected_.clear();
    start_.clear();
    // Makes any Begin still open discard its snapshot, which may belong to the previous codeplug.
    ++serial_;
}

History& history() {
    static History h;
    return h;
}

}  // namespace editor

#include "modules/editor/history.h"

#include <cstdint>
#include <vector>

#include "codeplug/encoder.h"
#include "codeplug/image.h"
#include "codeplug/records.h"

namespace editor {

namespace {

using codeplug::Codeplug;

// The image of a copy: encoding settles values in the codeplug it encodes.
std::vector<uint8_t> Encoded(Codeplug cp) {
    std::vector<uint8_t> image(codeplug::kImageBufferSize, 0xFF);
    uint16_t error = 0;
    codeplug::EncodeCodeplug(cp, image.data(), error);
    if (error != 0) image.clear();
    return image;
}

}  // namespace

// PROGRAM, SAVE and CLONE encode the records, and encoding settles values
// the image does not keep (every mode's signalling value without
// signalling): records that encode to the same image are the same codeplug.
bool SameCodeplug(const Codeplug& a, const Codeplug& b) {
    if (codeplug::SameBytes(a, b)) return true;
    const std::vector<uint8_t> imageA = Encoded(a);
    return !imageA.empty() && imageA == Encoded(b);
}

void History::Begin() { open_.push_back(Open{state_.codeplug, serial_}); }

bool History::Commit(const std::string& what, const std::string& where) {
    if (open_.empty()) return false;
    Open o = std::move(open_.back());
    open_.pop_back();
    // Changes kept (or undone) inside are already accounted for.
    std::optional<Codeplug> before;
    if (o.serial == serial_)
        before = o.before;
    else
        before = expected_;
    const Codeplug& now = state_.codeplug;
    if (!before || codeplug::SameBytes(now, *before)) return false;
    if (loads_ != state_.acceptedCodeplugs) {
        // The first change of a codeplug read, got or created since.
        Forget();
        loads_ = state_.acceptedCodeplugs;
    }
    if (!start_) start_ = *before;
    if (done_.size() >= kDepth) done_.erase(done_.begin());
    done_.push_back(Change{*before, now, what, where});
    undone_.clear();
    expected_ = now;
    ++serial_;
    return true;
}

bool History::Undo(std::string& what, std::string& where) {
    Follow();
    if (done_.empty()) return false;
    Change c = std::move(done_.back());
    done_.pop_back();
    state_.codeplug = c.before;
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
    state_.codeplug = c.after;
    expected_ = c.after;
    ++serial_;
    what = c.what;
    where = c.where;
    done_.push_back(std::move(c));
    return true;
}

void History::Follow() {
    const Codeplug& now = state_.codeplug;
    const bool loaded = state_.acceptedCodeplugs != loads_;
    loads_ = state_.acceptedCodeplugs;
    if (!loaded && expected_ && SameCodeplug(*expected_, now)) {
        expected_ = now;
        return;
    }
    // Another codeplug (or the first): its history starts here.
    Forget();
    start_ = now;
    expected_ = now;
}

void History::Forget() {
    done_.clear();
    undone_.clear();
    expected_.reset();
    start_.reset();
    ++serial_;
}

History& history() {
    static History h(codeplug::memory);
    return h;
}

}  // namespace editor

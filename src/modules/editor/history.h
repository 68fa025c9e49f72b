// Undo and redo of the changes made in CHANGE/VIEW.  Every change to the
// decoded codeplug the editor makes (a field, a grid operation, a CSV
// import, the mode utility) is kept as the records before and after it, so
// that any number of them can be taken back and made again in order.  The
// history belongs to one codeplug: when READ, GET or CREATE has taken a
// codeplug into memory (even the same one again), or the records are found
// changed from outside the editor, it is forgotten.  PROGRAM, SAVE and CLONE
// keep it.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "codeplug/records.h"

namespace editor {

class History {
public:
    // The history of the codeplug of that session state.
    explicit History(codeplug::CodeplugState& state) : state_(state) {}

    // The most changes kept; the oldest goes first.
    static constexpr std::size_t kDepth = 200;

    // Call before something that may change the codeplug...
    void Begin();
    // ...and after it: when the records differ from those at Begin, the
    // change is kept under its description (what changed, and where) and
    // the changes undone before are forgotten.  True when it was kept.
    // Begin and Commit nest (a screen key that opens another screen): the
    // changes kept inside stay changes of their own, and the outer Commit
    // keeps only what changed after the last of them.
    bool Commit(const std::string& what, const std::string& where);

    // The last change taken back (or made again): the records as they were
    // before (after) it; its description comes back.  False with nothing
    // to undo (redo).
    bool Undo(std::string& what, std::string& where);
    bool Redo(std::string& what, std::string& where);

    // Forgets every change when the records are not those the editor left
    // (another codeplug came into memory).
    void Follow();
    void Forget();

    // The codeplug as the history started with it: as it was read or got
    // (none before the editor has seen one).
    const codeplug::Codeplug* Start() const { return start_ ? &*start_ : nullptr; }

    std::size_t UndoCount() const { return done_.size(); }
    std::size_t RedoCount() const { return undone_.size(); }

private:
    struct Change {
        codeplug::Codeplug before, after;
        std::string what, where;
    };
    struct Open {
        codeplug::Codeplug before;
        unsigned long serial = 0;
    };
    codeplug::CodeplugState& state_;
    std::vector<Open> open_;
    unsigned long serial_ = 0;  // counts kept, undone and redone changes
    std::optional<codeplug::Codeplug> expected_;  // the codeplug as the editor left it
    std::optional<codeplug::Codeplug> start_;
    unsigned long loads_ = 0;  // state_.acceptedCodeplugs when last seen
    std::vector<Change> done_, undone_;
};

// The history of the codeplug in memory.
History& history();

// True when two codeplugs are the same: equal byte for byte, or encoding to
// the same image.
bool SameCodeplug(const codeplug::Codeplug& a, const codeplug::Codeplug& b);

}  // namespace editor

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
#include <string>
#include <vector>

namespace editor {

class History {
public:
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

    // The records as the history started with them: the codeplug as it was
    // read or got (empty before the editor has seen one).
    const std::vector<unsigned char>& Start() const { return start_; }

    std::size_t UndoCount() const { return done_.size(); }
    std::size_t RedoCount() const { return undone_.size(); }

private:
    struct Change {
        std::vector<unsigned char> before, after;
        std::string what, where;
    };
    struct Open {
        std::vector<unsigned char> before;
        unsigned long serial = 0;
    };
    std::vector<Open> open_;
    unsigned long serial_ = 0;             // counts kept, undone and redone changes
    std::vector<unsigned char> expected_;  // the records as the editor left them
    std::vector<unsigned char> start_;
    unsigned long loads_ = 0;  // codeplug::acceptedCodeplugs when last seen
    std::vector<Change> done_, undone_;
};

// The history of the codeplug in memory.
History& history();

// The decoded codeplug as bytes (both records and the signalling type),
// and back; for the history and for comparing codeplugs.
std::vector<unsigned char> TakeSnapshot();
void RestoreSnapshot(const std::vector<unsigned char>& snapshot);
// True when two snapshots hold the same codeplug: equal, or encoding to the
// same image.  The records in memory stay as they are.
bool SameCodeplug(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b);

}  // namespace editor

#pragma once
// The classes a player saw: at the end of each frame the host notes the class of every shown node of the running
// scene (itself and its ancestors visible), and at the end of the run writes their names, sorted, one a line. The
// screen catalogue (scripts/screen_catalogue.py) picks the screens out of them: which of the game's windows,
// stages, side experiences and bonus games a run reached.

#include <string>
#include <typeinfo>
#include <unordered_set>
#include <vector>

namespace qx {
class Node;
}

namespace host {

class ScreensSeen {
public:
    // Notes the classes of the shown nodes at and under the root (nothing for none). A frame's cost is a type
    // look-up and a set probe a node; names are made only at the end.
    void look(const qx::Node* root);
    // The class names seen so far, without namespaces, sorted and each once.
    std::vector<std::string> names() const;
    // Writes them to the file, one a line.
    bool write(const std::string& path) const;

private:
    void lookUnder(const qx::Node* node, const std::type_info*& last);

    std::unordered_set<const std::type_info*> _seen;
};

}  // namespace host

/*
 * Keeps the navigation tree as a list in insertion order plus a hash from key to position, and
 * fills it for one phone model. buildNavTree adds parents before children, because add refuses a
 * node whose parent is not there yet; the builder ignores that result, so a node added too early
 * would simply be absent. Model predicates choose the optional branches, and the text function
 * supplies the captions.
 */
#include "shell/nav_nodes.h"

#include "core/model_tables.h"
#include "shell/archive_tree_nodes.h"

bool NavNodeList::add(const NavNode &node)
{
    // Both checks come before either container changes, so a refused node leaves no trace. An
    // empty parent skips the second check, which is how the root gets in.
    if (node.key.isEmpty() || index_.contains(node.key))
        return false;
    if (!node.parent.isEmpty() && !index_.contains(node.parent))
        return false;
    // The size before the append is the position the node is about to take: the fourth node is
    // indexed as 3. With the two lines swapped, each entry would be one too high.
    index_.insert(node.key, nodes_.size());
    nodes_.append(node);
    return true;
}

const NavNode *NavNodeList::find(const QString &key) const
{
    // The pointer leads into nodes_, so it is valid only until the next add or clear.
    const auto it = index_.constFind(key);
    return it == index_.constEnd() ? nullptr : &nodes_.at(*it);
}

QStringList NavNodeList::keys() const
{
    QStringList result;
    result.reserve(nodes_.size());
    for (const NavNode &node : nodes_)
        result.append(node.key);
    return result;
}

void NavNodeList::clear()
{
    // Both are emptied together: a leftover index entry would make add refuse its key and find
    // look past the end of the list.
    nodes_.clear();
    index_.clear();
}

namespace Shell {

namespace {

// A node of the fixed table: caption by text key (0 = fixed caption).
NavNode node(const char *key, const char *parent, const QString &caption, int image, int selected = 0,
             int expanded = 0, const char *tag = "")
{
    NavNode n;
    n.key = QString::fromLatin1(key);
    n.parent = QString::fromLatin1(parent);
    n.caption = caption;
    n.image = image;
    n.selectedImage = selected;
    n.expandedImage = expanded;
    n.tag = QString::fromLatin1(tag);
    return n;
}

// Group nodes `prefix` + n for n in [first, last], under `parent`.
void addGroupNodes(NavNodeList &nodes, const QString &prefix, const QString &parent, int first, int last,
                   const QList<CallerGroupNode> &groups)
{
    // Stops at whichever ends first, the range or the groups given: for 0 to 8 with five groups,
    // only 0 to 4 get nodes.
    for (int n = first; n <= last && n < groups.size(); ++n) {
        NavNode g;
        g.key = prefix + QString::number(n);
        g.parent = parent;
        g.caption = groups.at(n).name;
        g.image = groups.at(n).image;
        g.selectedImage = groups.at(n).selectedImage;
        nodes.add(g);
    }
}

} // namespace

NavNodeList buildNavTree(const NavTreeInputs &in, bool *detailPanePressed)
{
    using namespace Modulo1;
    const quint8 m = in.model;
    // An unset text function gives empty captions; calling an empty std::function would throw.
    const auto text = [&in](int key) { return in.text ? in.text(key) : QString(); };
    if (detailPanePressed)
        *detailPanePressed = false;

    NavNodeList nodes;
    nodes.add(node("D25", "", text(32), 28));
    nodes.add(node("ALIM", "D25", text(33), 12));
    nodes.add(node("RETE", "D25", text(34), 11));
    nodes.add(node("RUB", "D25", text(35), 13, 0, 6));
    if (HasAddressBook(m)) {
        nodes.add(node("RUB_MMC", "RUB", text(131), 2, 4));
        if (detailPanePressed)
            *detailPanePressed = true;
        if (HasCallerGroups(m))
            addGroupNodes(nodes, QStringLiteral("RUBMMC_GRP"), QStringLiteral("RUB_MMC"), 0, 8, in.callerGroups);
    }
    nodes.add(node("RUB_SIM", "RUB", text(36), 2, 4));
    nodes.add(node("RUB_SIMSP", "RUB", text(37), 2, 4));
    if (HasPhonePhonebook(m))
        nodes.add(node("RUB_TEL", "RUB", text(38), 2, 4));
    if (PhonebookHasGroups(m)) {
        nodes.add(node("RUB_GRP", "RUB", text(654), 2, 0, 4));
        // Starts at 1, while the address-book groups above start at 0.
        addGroupNodes(nodes, QStringLiteral("RUB_GRP"), QStringLiteral("RUB_GRP"), 1,
                      PhonebookGroupField(m) ? 8 : 4, in.callerGroups);
    } else {
        nodes.add(node("RUB_ROS", "RUB", text(39), 3, 5));
    }
    nodes.add(node("RUB_PER", "RUB", text(40), 2, 4));
    if (HasOrganiser(m)) {
        nodes.add(node("ORG", "D25", text(840), 103, 0, 103));
        nodes.add(node("ORG_APP", "ORG", text(841), 104));
        nodes.add(node("ORG_ATT", "ORG", text(842), 105));
        nodes.add(node("ORG_NOT", "ORG", text(843), 106));
    }
    nodes.add(node("SMS", "D25", text(41), 15, 0, 14));
    // The phone's SMS folders: Tag "SMS_SIM", where archived messages are
    // dropped to go into the phone.
    nodes.add(node("SMS_IN", "SMS", text(42), 2, 4, 0, "SMS_SIM"));
    nodes.add(node("SMS_OUT", "SMS", text(43), 2, 4, 0, "SMS_SIM"));
    nodes.add(node("SMS_NOOUT", "SMS", text(44), 2, 4, 0, "SMS_SIM"));
    if (HasFlexMemory(m)) {
        nodes.add(node("SMS_MMC", "SMS", text(212), 95, 96, 96, "SMS_MMC"));
        // The archive node itself depends only on the model; FillFlexTree also needs the link up
        // and the phone-side archive in memory.
        if (in.connected && in.flexArchiveLoaded)
            FillFlexTree(in.smsArchiveFolder, nodes, in.listPhoneFolders);
    }
    nodes.add(node("SMS_ARC", "SMS", text(45), 68, 69, 69, "SMS_ARC"));
    FillArchiveTree(in.smsArcDir, nodes, in.smsArcDir, text);
    if (HasReminderCalendar(m))
        nodes.add(node("CAL", "D25", text(46), 7));
    nodes.add(node("LIST", "D25", text(47), 8));
    nodes.add(node("LIST_RC", "LIST", text(48), 2));
    nodes.add(node("LIST_MC", "LIST", text(49), 2));
    nodes.add(node("LIST_LD", "LIST", text(50), 2));
    nodes.add(node("TRASF", "D25", text(55), 39));
    nodes.add(node("TRASF0", "TRASF", text(56), 2));
    nodes.add(node("TRASF1", "TRASF", text(57), 2));
    nodes.add(node("TRASF2", "TRASF", text(58), 2));
    nodes.add(node("TRASF3", "TRASF", text(59), 2));
    nodes.add(node("BLOCK", "D25", text(51), 43));
    nodes.add(node("ORA", "D25", text(52), 38));
    // A model gets either "MEL" here or "FLEX" at the end, never both, since the two tests are
    // opposites.
    if (!HasFlexMemory(m))
        nodes.add(node("MEL", "D25", text(53), 10));
    nodes.add(node("LOGO", "D25", text(54), 9));
    if (HasFlexMemory(m))
        nodes.add(node("FLEX", "D25", QStringLiteral("Flexmemory"), 133));
    return nodes;
}

} // namespace Shell

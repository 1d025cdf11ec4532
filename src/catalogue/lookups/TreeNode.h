#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <vector>

// A node of a tree view as the catalogue's node builders see it: children
// are added at the end with a text, a data pointer and the indexes of the
// node's image and selected image. The catalogue holds no widgets; the
// tree views of the windows adapt to this interface.
class TreeNode
{
public:
    virtual ~TreeNode() = default;
    // The new child, owned by this node.
    virtual TreeNode *AddChild(const QString &text, void *data, int imageIndex, int selectedIndex) = 0;
};

// A plain in-memory tree, for headless callers and tests.
class PlainTreeNode : public TreeNode
{
public:
    PlainTreeNode() = default;
    PlainTreeNode(const QString &text, void *data, int imageIndex, int selectedIndex)
        : text(text)
        , data(data)
        , imageIndex(imageIndex)
        , selectedIndex(selectedIndex)
    { }

    TreeNode *AddChild(const QString &childText, void *childData, int image, int selected) override
    {
        children.push_back(std::make_unique<PlainTreeNode>(childText, childData, image, selected));
        return children.back().get();
    }
    int Count() const { return int(children.size()); }
    PlainTreeNode &Child(int index) const { return *children.at(static_cast<size_t>(index)); }

    QString text;
    void *data = nullptr;
    int imageIndex = -1;
    int selectedIndex = -1;
    std::vector<std::unique_ptr<PlainTreeNode>> children;
};

#pragma once

// The systems tree of a multi-system project: the project at the root, one node per application
// category below it, and the systems under their category. The order of the system nodes is the
// order in which the file lists the systems and the report prints them.
//
// SystemsTreeWidget is the control (tvwSystems); SystemsTree is the object that manages it and is
// made anew whenever the tree is rebuilt. Every operation reports failure instead of acting when
// the tree is not ready, a category is out of range, a text is empty or a node is not found.

#include <QIcon>
#include <QString>
#include <QTreeWidget>

#include <vector>

// One node as the callers see it. Data is the system object of a system node.
struct TreeNodeRecord {
    int Category = -1;
    const void* Data = nullptr;
    int ImageIndex = -1;
    bool Selected = false;
    int SelectedIndex = -1;
    QString Text;
};

struct TreeCategory {
    int ImageIndex = -1;
    int SelectedIndex = -1;
    QString Text;
};

struct TreeSettings {
    std::vector<TreeCategory> Categories;
    int ImageIndex = -1;
    int SelectedIndex = -1;
    QString RootText;
};

class SystemsTree;

// The tree control: three levels, no root lines, no editing in place, selection kept visible when
// the focus goes. A system node moves with the mouse onto another system of its own category: the
// move starts as the button goes down on it and ends where the button comes up. Systems never
// leave the tree, so the move is the tree's own and needs no drag of the platform.
class SystemsTreeWidget : public QTreeWidget {
    Q_OBJECT

public:
    explicit SystemsTreeWidget(QWidget* parent = nullptr);

    // The pictures of the nodes by image index (project, fan, pump, cooling tower, system).
    void SetImages(std::vector<QIcon> images) { images_ = std::move(images); }
    QIcon Image(int index) const;

    // The object that manages the tree now; moves go through it.
    void SetController(SystemsTree* tree) { controller_ = tree; }
    SystemsTree* Controller() const { return controller_; }

    // The absolute index of the node being dragged (root 0); 0 when none.
    int DragTag() const { return dragTag_; }
    void SetDragTag(int tag) { dragTag_ = tag; }
    // While a system is moved: the node it would be dropped on, if the drop is allowed there.
    bool Dragging() const { return dragging_; }
    QTreeWidgetItem* DropTarget() const;

    // Every node in tree order, the root first.
    QTreeWidgetItem* ItemAtAbsoluteIndex(int index) const;
    int AbsoluteIndex(const QTreeWidgetItem* item) const;

signals:
    // A person's click in the tree or change of its selection (code changes it with signals blocked).
    void selectionChangedByPerson();
    void dropped();
    void deleteRequested();
    void editRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowDropTarget(QTreeWidgetItem* target);
    void EndDrag();

    std::vector<QIcon> images_;
    SystemsTree* controller_ = nullptr;
    int dragTag_ = 0;
    bool dragging_ = false;
    QPersistentModelIndex dropTarget_;
    bool selectionSignalled_ = false;
};

class SystemsTree {
public:
    // Builds the tree on the control; Ready() tells whether that worked.
    SystemsTree(const TreeSettings& settings, SystemsTreeWidget* tree);
    ~SystemsTree();
    SystemsTree(const SystemsTree&) = delete;
    SystemsTree& operator=(const SystemsTree&) = delete;

    bool Ready() const { return state_ == 2; }
    int CategoryCount() const { return int(categoryNodes_.size()); }

    // A system node as the last child of its category; it becomes the last added node.
    QTreeWidgetItem* AddNode(const TreeNodeRecord& node);
    QTreeWidgetItem* AddChildNode(const TreeNodeRecord& node, QTreeWidgetItem* parent);

    // Walks the system nodes in tree order, moving the cursor.
    bool First(TreeNodeRecord& node);
    bool Next(TreeNodeRecord& node);
    bool FindByData(const void* data, TreeNodeRecord& node);

    // The category the node belongs to; with includeCategories a category node gives its own.
    int CategoryOf(const QTreeWidgetItem* item, bool includeCategories) const;
    bool GetSelected(TreeNodeRecord& node) const;

    // The cursor node: deleted, or given the record (moving to the end of another category).
    bool DeleteCurrent();
    bool UpdateCurrent(const TreeNodeRecord& node);
    bool UpdateRoot(const TreeSettings& settings);

    // Only nodes with a parent may collapse: the root stays open.
    static bool Collapsing(const QTreeWidgetItem* item) { return item && item->parent(); }

    // Reordering: pressing on a system node starts a drag; a drop is accepted only onto another
    // system of the same category.
    bool MouseDown(QTreeWidgetItem* item, Qt::MouseButton button);
    bool DragOver(const QTreeWidgetItem* target) const;
    bool DragDrop(QTreeWidgetItem* target);

    QTreeWidgetItem* CursorNode() const { return cursor_; }
    QTreeWidgetItem* LastAddedNode() const { return lastAdded_; }

private:
    void Apply(QTreeWidgetItem* item, const TreeNodeRecord& node);
    void Fill(TreeNodeRecord& node, QTreeWidgetItem* item, int category) const;
    bool IsSystemNode(const QTreeWidgetItem* item) const;

    int state_ = 0;
    std::vector<QTreeWidgetItem*> categoryNodes_;
    QTreeWidgetItem* cursor_ = nullptr;
    QTreeWidgetItem* lastAdded_ = nullptr;
    SystemsTreeWidget* tree_ = nullptr;
};

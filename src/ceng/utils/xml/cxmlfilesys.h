#ifndef CENG_UTILS_XML_CXMLFILESYS_H
#define CENG_UTILS_XML_CXMLFILESYS_H

#include <string>

namespace ceng {

class CXmlNode;

/// The cursor every Serialize receives: the direction and the element being read or written.
/// Reading, it keeps a child cursor so that members read in the order they were written find
/// their elements one after the other, and repeated names come back in document order.
/// The cursor owns nothing; the tree belongs to the code that made the cursor.
class CXmlFileSys
{
public:
    enum FileSysStatus { reading = 0, writing = 1 };

    /// A cursor on node (root and current element), child cursor 0.
    CXmlFileSys( CXmlNode* node, FileSysStatus status );

    /// The direction: reading (0) or writing (1).
    FileSysStatus GetStatus() const { return myStatus; }
    /// True when Serialize is to read the object from the tree.
    bool IsReading() const { return myStatus == reading; }
    /// True when Serialize is to write the object into the tree.
    bool IsWriting() const { return myStatus == writing; }

    /// The node the cursor was made on.
    CXmlNode* GetRootNode() const { return myRootNode; }
    /// The element being read or written.
    CXmlNode* GetCurrentNode() const { return myCurrentNode; }
    /// Index of the child where the next read by name is expected.
    int GetChildCursor() const { return myChildCursor; }

    /// Writing: appends a new element of that name to the current one and makes it current.
    void AddElement( const std::string& name );
    /// Writing: makes the current element's father current again (the name is not compared);
    /// never leaves the element the cursor was made on.
    void EndElement( const std::string& name );

    /// Whether the current element has a child of that name.
    bool HasChildNamed( const std::string& name ) const;
    /// That child, or null: the child at the child cursor when it has the name (the cursor
    /// then moves past it), otherwise the first child of that name (the cursor moves onto it).
    CXmlNode* FindChildByName( const std::string& name );

private:
    bool IsAtCursor( const std::string& name ) const;
    int FirstChildNamed( const std::string& name ) const;

    FileSysStatus myStatus;
    CXmlNode* myRootNode;
    CXmlNode* myCurrentNode;
    int myChildCursor;
};

} // namespace ceng

#endif

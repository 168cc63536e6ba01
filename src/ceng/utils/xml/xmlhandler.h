#ifndef CENG_UTILS_XML_XMLHANDLER_H
#define CENG_UTILS_XML_XMLHANDLER_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ceng {

class CXmlAttributes;
class CXmlNode;

/// Most elements one document may hold: far above any file of the game (a level of the
/// most bodies and shapes holds about 25,000), and a bound on the memory a file can cost
/// (a few hundred bytes an element).
constexpr int max_xml_elements = 100000;

/// Receives what the XML reader finds, in document order. Names and texts are views into the
/// reader's own text, valid during the call only.
class CXmlHandlerInterface
{
public:
    virtual ~CXmlHandlerInterface() = default;

    /// Before anything else of a document.
    virtual void StartDocument() = 0;
    /// After everything else of a document, also when the file could not be opened.
    virtual void EndDocument() = 0;
    /// A run of text between two tags, entities already replaced.
    virtual void Characters( std::string_view /*text*/ ) {}
    /// A start tag with its attributes, in name order. The list is the reader's, refilled for
    /// the next tag: the handler may take the values out of it.
    virtual void StartElement( std::string_view /*name*/, CXmlAttributes& /*attributes*/ ) {}
    /// An end tag (also sent right after the start of a self-closing tag).
    virtual void EndElement( std::string_view /*name*/ ) {}
    /// True once the handler wants nothing more of the document: the reader then stops.
    virtual bool IsDone() const { return false; }
};

/// Follows a document's elements as they are read without keeping them, checking that they
/// make one whole element: the rules of GetProblem. A handler of its own, it checks a document
/// without building anything (the read-back check of what the game writes); the tree-building
/// handler, CXmlHandler, is one too, so that both hold a document to the same rules.
class CXmlShapeHandler : public CXmlHandlerInterface
{
public:
    CXmlShapeHandler();
    ~CXmlShapeHandler() override;

    /// Forgets the previous document: no element read, none open, no problem noted.
    void StartDocument() override;
    /// Notes a document without an element, or with elements still open.
    void EndDocument() override;
    /// See OpenElement.
    void StartElement( std::string_view name, CXmlAttributes& attributes ) override;
    /// See CloseElement.
    void EndElement( std::string_view name ) override;
    /// True once the document has passed max_xml_elements elements: the problem then says so
    /// and nothing more is followed.
    bool IsDone() const override;

    /// Why the document read is not one whole element ("" when it is): no element at all,
    /// elements left open at the end (a cut-off file), an end tag or second element outside
    /// the root, or more elements than its most.
    const std::string& GetProblem() const;

protected:
    /// An element opens, under the innermost open one or, when none is open, at the top (a
    /// second top-level element is a problem). False, with nothing to be made of it, once the
    /// document is past max_xml_elements.
    bool OpenElement( std::string_view name );
    /// The innermost open element closes, whatever the name. False when none is open (a
    /// problem, unless the document is past its most elements already).
    bool CloseElement( std::string_view name );

private:
    void NoteProblem( const std::string& problem );

    std::string myProblem;
    int myElementCount;
    bool myHasRoot;
    // The open elements' names, outermost first: the first myDepth; the slots past them keep
    // their room for the next elements opened that deep.
    std::vector<std::string> myOpenNames;
    size_t myDepth;
};

/// The standard handler: builds a tree of CXmlNode from the reader's calls, within the rules
/// of CXmlShapeHandler. The caller of GetRootElement takes the tree over; the handler deletes
/// no node it hands out.
class CXmlHandler : public CXmlShapeHandler
{
public:
    CXmlHandler();
    ~CXmlHandler() override;

    /// Forgets the previous document: no root, no open element, no problem noted.
    void StartDocument() override;
    /// Sets the open element's content (each run replaces the previous one); ignored outside
    /// every element.
    void Characters( std::string_view text ) override;
    /// Opens a new element under the open one, or as the root, taking the attributes' values
    /// out of the list. A second top-level element replaces the first, which is deleted.
    void StartElement( std::string_view name, CXmlAttributes& attributes ) override;
    /// Closes the innermost open element, whatever the name; ignored when none is open.
    void EndElement( std::string_view name ) override;

    /// The root of the tree read, or null when no element was read. The caller owns it. The
    /// tree is built whatever the problem (GetProblem), up to max_xml_elements.
    CXmlNode* GetRootElement() const;

private:
    CXmlNode* myRootElement;
    CXmlNode* myCurrentElement;
};

} // namespace ceng

#endif

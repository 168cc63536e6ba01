#ifndef CENG_UTILS_XML_XMLHANDLER_H
#define CENG_UTILS_XML_XMLHANDLER_H

#include <map>
#include <string>

#include "ceng/utils/containers/anycontainer.h"

namespace ceng {

class CXmlNode;

/// Most elements one document may hold: far above any file of the game (a level of the
/// most bodies and shapes holds about 25,000), and a bound on the memory a file can cost
/// (a few hundred bytes an element).
constexpr int max_xml_elements = 100000;

/// Receives what the XML reader finds, in document order.
class CXmlHandlerInterface
{
public:
    virtual ~CXmlHandlerInterface() = default;

    /// Before anything else of a document.
    virtual void StartDocument() = 0;
    /// After everything else of a document, also when the file could not be opened.
    virtual void EndDocument() = 0;
    /// A run of text between two tags, entities already replaced.
    virtual void Characters( const std::string& /*text*/ ) {}
    /// A start tag with its attributes, ordered by name.
    virtual void StartElement( const std::string& /*name*/, const std::map<std::string, CAnyContainer>& /*attributes*/ ) {}
    /// An end tag (also sent right after the start of a self-closing tag).
    virtual void EndElement( const std::string& /*name*/ ) {}
    /// True once the handler wants nothing more of the document: the reader then stops.
    virtual bool IsDone() const { return false; }
};

/// The standard handler: builds a tree of CXmlNode from the reader's calls. The caller of
/// GetRootElement takes the tree over; the handler deletes no node it hands out.
class CXmlHandler : public CXmlHandlerInterface
{
public:
    CXmlHandler();
    ~CXmlHandler() override;

    /// Forgets the previous document: no root, no open element, no problem noted.
    void StartDocument() override;
    /// Notes a document without an element, or with elements still open.
    void EndDocument() override;
    /// Sets the open element's content (each run replaces the previous one); ignored outside
    /// every element.
    void Characters( const std::string& text ) override;
    /// Opens a new element under the open one, or as the root. A second top-level element
    /// replaces the first, which is deleted.
    void StartElement( const std::string& name, const std::map<std::string, CAnyContainer>& attributes ) override;
    /// Closes the innermost open element, whatever the name; ignored when none is open.
    void EndElement( const std::string& name ) override;
    /// True once the document has passed max_xml_elements elements: the problem then says so
    /// and nothing more is built.
    bool IsDone() const override;

    /// The root of the tree read, or null when no element was read. The caller owns it.
    CXmlNode* GetRootElement() const;

    /// Why the document read is not one whole element ("" when it is): no element at all,
    /// elements left open at the end (a cut-off file), an end tag or second element outside
    /// the root, or more elements than its most. The tree is built all the same (up to that
    /// bound).
    const std::string& GetProblem() const;

private:
    void NoteProblem( const std::string& problem );

    CXmlNode* myRootElement;
    CXmlNode* myCurrentElement;
    std::string myProblem;
    int myElementCount;
};

} // namespace ceng

#endif

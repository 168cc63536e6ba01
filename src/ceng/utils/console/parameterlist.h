#ifndef CENG_UTILS_CONSOLE_PARAMETERLIST_H
#define CENG_UTILS_CONSOLE_PARAMETERLIST_H

#include <string>
#include <vector>

namespace ceng {

/// The kind of a console variable.
enum CV_TYPE
{
    CV_NONE = 0,   ///< base variable without a value
    CV_STRING = 1,
    CV_NUMBER = 2
};

/// A value of a console line: a string or a number, each readable as the other. Text
/// conversion is that of a default string stream (six significant digits).
class CVariable
{
public:
    virtual ~CVariable() = default;

    /// The value as text; "" for the base.
    virtual std::string GetStr() const;
    /// The value as a number; 0 for the base.
    virtual double GetNum() const;
    /// Replaces the value with text; the base ignores it.
    virtual void SetStr( const std::string& text );
    /// Replaces the value with a number; the base ignores it.
    virtual void SetNum( double number );
    /// The kind of the value; CV_NONE for the base.
    virtual CV_TYPE GetType() const;
    /// True only for the variable's own kind: a string holding digits is still no number.
    virtual bool IsOfType( CV_TYPE type );
};

/// A string variable.
class CVariableString : public CVariable
{
public:
    explicit CVariableString( const std::string& value );

    /// The text.
    std::string GetStr() const override;
    /// The number at the front of the text, 0 when the text does not begin with one.
    double GetNum() const override;
    void SetStr( const std::string& text ) override;
    /// The text becomes the number written as a default stream writes it.
    void SetNum( double number ) override;
    CV_TYPE GetType() const override;
    bool IsOfType( CV_TYPE type ) override;

private:
    std::string myValue;
};

/// A number variable.
class CVariableNumber : public CVariable
{
public:
    explicit CVariableNumber( double value );

    /// The number written as a default stream writes it ("0.1", "1.23457e+06").
    std::string GetStr() const override;
    double GetNum() const override;
    /// Reads the number at the front of the text; text that does not begin with one leaves
    /// the value unchanged.
    void SetStr( const std::string& text ) override;
    void SetNum( double number ) override;
    CV_TYPE GetType() const override;
    bool IsOfType( CV_TYPE type ) override;

private:
    double myValue;
};

/// The arguments of one console command call: an ordered list of variables that it owns.
/// Indices are expected below size(); an index outside the list asserts in a debug build and
/// otherwise reads as an empty value ("", 0, CV_NONE, false).
class CParameterList
{
public:
    CParameterList() = default;
    ~CParameterList();
    CParameterList( const CParameterList& ) = delete;
    CParameterList& operator=( const CParameterList& ) = delete;

    /// Appends element; the list takes ownership. Null is ignored.
    void Add( CVariable* element );
    /// Appends a number element.
    void Add( double number );
    /// Appends a string element.
    void Add( const std::string& text );

    /// Element i as text.
    std::string GetStr( int i ) const;
    /// Element i as a number (a string element is read from its front).
    double GetNum( int i ) const;
    /// The kind of element i.
    CV_TYPE GetType( int i ) const;
    /// True when element i is of that kind.
    bool IsOfType( int i, CV_TYPE type ) const;

    /// The number of elements.
    size_t size() const { return myParams.size(); }

    /// Deletes the first element; the others move one place forward. Does nothing (and
    /// asserts in a debug build) on an empty list.
    void Pop();
    /// Deletes every element.
    void DestroyAll();

    /// The elements in order, owned by the list.
    std::vector<CVariable*> myParams;

private:
    CVariable* At( int i ) const;
};

} // namespace ceng

#endif

#ifndef HGRD_SRC_IMPL_MGEXCEPT_H
#define HGRD_SRC_IMPL_MGEXCEPT_H

#include <cstdio>
#include <string>

/// Base of the triangulator's failures. The mesh code throws heap objects of this family
/// (`throw new ExceptInter( message, __FILE__, __LINE__ )`); only HGrid::Generate catches
/// them, and it deletes the object. Nothing of this family leaves the triangulator.
class Except
{
public:
    /// Stores the message and the thrower's source file and line.
    Except( const std::string& message, const std::string& file, int line );
    virtual ~Except() = default;

    /// EX_MEMORY_CODE or EX_INTERNAL_CODE.
    virtual int GetExType() const = 0;
    /// "MEM" or "INTERNAL".
    virtual std::string GetExPrefix() const = 0;
    /// Writes "FILE:<file> - LINE:<line>;" and "    <prefix>: <message>", one line each.
    virtual void WriteInfo( FILE* f );

    /// The message given at the throw.
    const std::string& GetMessage() const { return myMessage; }

private:
    std::string myFile;
    int myLine;
    std::string myMessage;
};

/// An allocation of the mesh failed.
class ExceptMem : public Except
{
public:
    using Except::Except;
    int GetExType() const override;
    std::string GetExPrefix() const override;
};

/// The mesh reached a state it cannot go on from (flat triangle, failed recovery, ...).
class ExceptInter : public Except
{
public:
    using Except::Except;
    int GetExType() const override;
    std::string GetExPrefix() const override;
};

#endif

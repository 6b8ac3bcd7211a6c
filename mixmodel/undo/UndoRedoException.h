#pragma once

#include <exception>

// Thrown by an undo step that cannot find or rebuild the object it works on; the undo manager then
// drops its whole history.
class UndoRedoException : public std::exception
{
public:
    const char* what() const noexcept override { return "Undo/Redo exception, undo/redo stack cleared"; }
};

#pragma once

class MusicDatabase;
class MusicRepository;

// Nesting transaction guard: only the outermost guard of a connection issues BEGIN, COMMIT and
// ROLLBACK, so an inner commit is undone when the outermost guard ends without commit.
class ScopedTransaction
{
public:
    explicit ScopedTransaction(MusicDatabase& database);
    explicit ScopedTransaction(MusicRepository& repository);
    ~ScopedTransaction();

    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;

    void commit();

private:
    MusicDatabase& database;
    bool committed = false;
};

#pragma once

class MusicDatabase;
class MusicRepository;

// Nesting transaction guard: only the outermost guard of a connection issues BEGIN, COMMIT and
// ROLLBACK, so an inner commit is undone when the outermost guard ends without commit.
// The connection's transaction belongs to the thread that began it. A guard made on another thread
// meanwhile joins it without a say: it never ends the transaction, so a reader letting its guard
// go cannot roll back a writer's work.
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
    bool joined = false; // made inside another thread's transaction
};

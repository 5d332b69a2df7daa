#pragma once
// The steps of start-up that come before either front shows the dialog.

// Takes the single-instance lock "brannock" and holds it for the life of the
// process; true when another manager already holds it. Any other outcome (the
// lock file cannot be made) lets this manager run.
bool is_another_instance_running();

// PGDATA=../data when PGDATA is unset; the server inherits it.
void default_pgdata();

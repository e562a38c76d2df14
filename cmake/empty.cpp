// Nothing: the targets built from it take their code from static libraries linked whole.

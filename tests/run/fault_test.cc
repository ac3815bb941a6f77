// Fault tests: placeholder until written.

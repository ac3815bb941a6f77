// Example reproduction test: placeholder until written.

// Translation unit that carries the precompiled Qt headers.

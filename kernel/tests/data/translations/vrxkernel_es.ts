<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>GKSystem</name>
    <message>
        <source>No Kernel Plugin</source>
        <translation>Sin plug-in del núcleo</translation>
    </message>
</context>
</TS>

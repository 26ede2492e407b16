<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Brivane</name>
    <message>
        <source>Folder</source>
        <translation>Folder</translation>
    </message>
</context>
</TS>

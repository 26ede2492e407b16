<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Brivane</name>
    <message>
        <source>conversion_step_begin %@</source>
        <translation>Converting documents with %@…</translation>
    </message>
    <message>
        <source>copy_complete</source>
        <translation>Copying finished.</translation>
    </message>
    <message>
        <source>trg_dir</source>
        <translation>Target folder</translation>
    </message>
    <message>
        <source>rebuild_structure</source>
        <translation>Rebuild the folder structure of the sources</translation>
    </message>
    <message>
        <source>copy_nonconvertible_files</source>
        <translation>Copy files that cannot be converted</translation>
    </message>
    <message>
        <source>use_other_target</source>
        <translation>Put converted files in another folder.</translation>
    </message>
    <message>
        <source>confirm_overwrite</source>
        <translation>Overwrite existing files</translation>
    </message>
    <message>
        <source>convert_warning</source>
        <translation>Ready to convert. Each document is opened and exported in its office application; your source files stay unchanged and no existing file in the target folder is overwritten.</translation>
    </message>
    <message>
        <source>conversion_finished</source>
        <translation>The conversion has finished.</translation>
    </message>
    <message>
        <source>report_error_warning</source>
        <translation>An e-mail with the log of this conversion will be prepared. Please describe what went wrong before you send it.</translation>
    </message>
    <message>
        <source>report_error</source>
        <translation>Send Error Report…</translation>
    </message>
    <message>
        <source>open_target_folder</source>
        <translation>Open Target Folder</translation>
    </message>
    <message>
        <source>progress_bar</source>
        <translation>Conversion progress</translation>
    </message>
    <message>
        <source>app_paths_heading</source>
        <translation>Applications used for the conversion</translation>
    </message>
    <message>
        <source>app_path_pages</source>
        <translation>Word processor</translation>
    </message>
    <message>
        <source>app_path_numbers</source>
        <translation>Spreadsheet application</translation>
    </message>
    <message>
        <source>app_path_keynote</source>
        <translation>Presentation application</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Folder</translation>
    </message>
</context>
</TS>

-- Logical database "PBZUser2": the user's copy of the door-fitting rules (the work-type tables),
-- selected by the database switch. Plain SQL, one section per area.

.read WorkTypes.sql

-- Logical database "GeneralWorking": the rule rows of the general, joint and facade workings and the
-- cleats. Plain SQL, one section per area. Column names and types as the tables are read:
-- text -> TEXT, whole number -> INTEGER, real number -> REAL, yes/no -> INTEGER (0 no, -1 yes).
-- The working rule tables and the cleats table are created from their records' declarations; this file
-- holds the rest.

-- Working framework: rule rows of the general workings ------------------------------------------------
-- Reads of the rule rows by their key (the working type first).
CREATE INDEX GeneralWorking_Work ON GeneralWorking (WorkID, Type, UseCaseID, System);

-- Working framework: rule rows of the joint workings -------------------------------------------------
-- Reads of the rule rows by working type and connection type.
CREATE INDEX JointWorking_Work ON JointWorking (WorkID, JointID);

-- Facade workings: rule rows of the facade workings -------------------------------------------------
-- A working type's rows are read together on its first lookup in a job.
CREATE INDEX FacadeWorking_Work ON FacadeWorking (WorkID);

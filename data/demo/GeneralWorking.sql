-- Demo rows of the logical database "GeneralWorking" (our own example data). One section per area.

-- Working framework: one drainage rule row (working type 101) and one joint rule row
INSERT INTO GeneralWorking (CurrentNr, M1, M2, M3, MacroNr, Name1, Name2, RefPoint, System, TableNr, Type,
                            UseCaseID, Wert1, Wert2, WorkID) VALUES
    (1, '100', 'L/2', '5', 310, 'Dummy', 'Dummy', 'AUL', 0, 2, 0, 0, '-1', '-1', 101);

INSERT INTO JointWorking (CurrentNr, JointID, M1, M2, M3, MacroNr, Name1, Name2, Name3, Name4, RefPoint,
                          TableNr, Wert1, Wert2, Wert3, Wert4, WorkID) VALUES
    (1, 1, '20', '30', '8', 101, 'Dummy', 'Dummy', 'Dummy', 'Dummy', 'AOL', 1, '-1', '-1', '-1', '-1', 200);

-- Rules database core: cleat values
INSERT INTO CleatsData (Article, Parameter, Value) VALUES
    ('TC-10', 'Bohrtiefe', '12'),
    ('TC-10', 'Abstand', '25.5');

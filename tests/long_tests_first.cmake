# Read by ctest in every suite's folder after the suite's tests are found. The tests that take
# longest start first: with only a few cores, one of them started last would run on alone while
# the others sit idle. Only the order changes; a name a folder does not hold is passed over.
foreach(name IN ITEMS
    TableKill.EveryFileIsOldOrNewWholeAfterAKillAndTheNextRunCompletesIt
    ShapeTables.MatchTheirScript
    VerificationRunTest.AmbientSettingsChangeNoStoredCaseResult
    OptimizeBarrelTest.AWholeSearchAndASizeThatPassesAtOnce
    FullReportRun.BothExamplesPrintEveryWordWholeAndNumberEveryPage
    AopAlignGalleryTest.TheShearSearchRunsToItsEndWithTheRealTimer
    ReportDocumentsTest.CulvertReportSectionsOfTheExampleBecomeADocument
    FullReportRun.GenerateWritesTheDocumentRemovesTheScriptAndOpensNothing
    AopReportDocuments.TheExamplesSectionsBecomeADocumentWithTheFourSlicePlots
    StoredBarrelSearch.EndsOnTheSmallestBarrelThatMeetsTheCriteria
    Projects/HostFlowAccuracy.EveryGridCellGivesItsHeadwaterForward/two_crossings
    Projects/HostFlowAccuracy.EveryGridCellGivesItsHeadwaterForward/AOP_crossings
    GeneratedCrossings.HostAnswersGiveTheirHeadwaterForward)
  set_tests_properties("${name}" PROPERTIES COST 1000)
endforeach()
